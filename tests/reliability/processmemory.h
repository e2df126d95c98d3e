// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

// Bytes the program holds on its heap right now, as its allocator counts them.
qint64 liveHeapBytes();
// Resident memory of the process in bytes.
qint64 residentBytes();

// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The part of the window every level plays on, in pixels.
constexpr int SceneWidth = 1024;
constexpr int SceneHeight = 640;

// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QCoreApplication;

// Makes a termination request (SIGTERM, or SIGINT from a terminal) end the
// application's event loop, so that the game tears down as when its window is
// closed and leaves no temporary files behind. A second request ends the
// program at once.
void quitOnTerminationRequest(QCoreApplication &application);

// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QCoreApplication;

// Makes a termination request (SIGTERM, SIGINT from a terminal, or SIGHUP when
// the terminal closes) end the application's event loop, so that the game tears
// down as when its window is closed. A signal ignored when the game starts, as
// a shell ignores SIGINT for a background job, stays ignored. A second request
// ends the program at once. The event loop hears a request on a socket, woken
// by it alone: nothing runs while the game waits for one.
void quitOnTerminationRequest(QCoreApplication &application);

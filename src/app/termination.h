// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

class QCoreApplication;

// Makes a termination request (SIGTERM, SIGINT from a terminal, or SIGHUP when
// the terminal closes) end the application's event loop, so that the game tears
// down as when its window is closed. A signal ignored when the game starts, as
// a shell ignores SIGINT for a background job, stays ignored. A second request
// ends the program at once. The event loop hears a request on a socket, woken
// by it alone: nothing runs while the game waits for one.
void quitOnTerminationRequest(QCoreApplication &application);

// The signal of the first request since the handling was installed; 0 for none.
int terminationRequest();

// The game's run: the handling installed first, so that a request while the
// window is still being made ends the loop as soon as it runs; then `play`,
// which makes the window, runs the event loop and destroys the window.
// Returns what `play` returns.
int runHearingTerminationRequests(QCoreApplication &application, const std::function<int()> &play);

// Called once everything is torn down: a program that a request ended ends by
// that same signal, as if it had not been caught, so that the shell, launcher
// or service manager that started it learns why it ended. Without a request it
// returns `exitCode`.
int endAsRequested(int exitCode);

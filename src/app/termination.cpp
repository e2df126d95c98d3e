// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "termination.h"

#include <QCoreApplication>
#include <QTimer>
#include <atomic>
#include <csignal>

namespace {
// Often enough that a request ends the game without a wait anyone notices,
// rarely enough to cost nothing on an idle menu.
constexpr int RequestPollMilliseconds = 100;
const int TerminationSignals[] = { SIGTERM, SIGINT };

// A signal handler may do next to nothing safely: it sets this flag, and the
// event loop reads it.
std::atomic<bool> terminationRequested { false };
static_assert(std::atomic<bool>::is_always_lock_free, "the handler's flag must be safe to set from a signal");

void noteTerminationRequest(int signalNumber)
{
    terminationRequested = true;
    std::signal(signalNumber, SIG_DFL);
}
}

void quitOnTerminationRequest(QCoreApplication &application)
{
    for (const int signalNumber : TerminationSignals)
        std::signal(signalNumber, noteTerminationRequest);
    auto *poll = new QTimer(&application);
    QObject::connect(poll, &QTimer::timeout, &application, [] {
        if (terminationRequested)
            QCoreApplication::quit();
    });
    poll->start(RequestPollMilliseconds);
}

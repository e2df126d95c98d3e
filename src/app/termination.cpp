// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "termination.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {
const int TerminationSignals[] = { SIGTERM, SIGINT, SIGHUP };
constexpr int SignalCount = int(sizeof(TerminationSignals) / sizeof(TerminationSignals[0]));

// The handler writes into the first, the event loop hears the second.
int requestSockets[2] = { -1, -1 };
// Which of the signals the game handles; those ignored at its start it leaves alone.
bool handled[SignalCount] = {};

// A signal handler may do next to nothing safely: it hands the event loop one
// byte and puts the default action back, so that a second request, of any of
// the signals, ends the program at once.
void noteTerminationRequest(int)
{
    const int savedErrno = errno;
    for (int i = 0; i < SignalCount; ++i) {
        if (handled[i])
            std::signal(TerminationSignals[i], SIG_DFL);
    }
    const char request = 1;
    // The socket does not block; a request that finds it full finds one waiting.
    [[maybe_unused]] const ssize_t written = write(requestSockets[0], &request, sizeof request);
    errno = savedErrno;
}

bool ignoredAtStart(int signalNumber)
{
    struct sigaction current = {};
    return sigaction(signalNumber, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

void quitOnRequest(QCoreApplication &application)
{
    auto *notifier = new QSocketNotifier(requestSockets[1], QSocketNotifier::Read, &application);
    // The byte is left unread: one request is all the loop needs to hear, and
    // the notifier, once disabled, no longer looks at the socket.
    QObject::connect(notifier, &QSocketNotifier::activated, &application, [notifier] {
        notifier->setEnabled(false);
        QCoreApplication::quit();
    });
}
}

void quitOnTerminationRequest(QCoreApplication &application)
{
    // Without the pair the signals keep their default action and end the game at once.
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, requestSockets) != 0)
        return;
    quitOnRequest(application);
    for (int i = 0; i < SignalCount; ++i) {
        handled[i] = !ignoredAtStart(TerminationSignals[i]);
        if (handled[i])
            std::signal(TerminationSignals[i], noteTerminationRequest);
    }
}

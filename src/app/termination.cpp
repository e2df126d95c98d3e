// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "termination.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace {
const int TerminationSignals[] = { SIGTERM, SIGINT, SIGHUP };
constexpr int SignalCount = int(sizeof(TerminationSignals) / sizeof(TerminationSignals[0]));

// The handler writes into the first, the event loop hears the second.
int requestSockets[2] = { -1, -1 };
// Which of the signals the game handles; those ignored at its start it leaves alone.
bool handled[SignalCount] = {};
// The signal of the first request; a second one ends the program before it is read.
volatile std::sig_atomic_t firstRequest = 0;

// A signal handler may do next to nothing safely: it hands the event loop one
// byte and puts the default action back, so that a second request, of any of
// the signals, ends the program at once.
void noteTerminationRequest(int signalNumber)
{
    const int savedErrno = errno;
    if (firstRequest == 0)
        firstRequest = signalNumber;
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
    firstRequest = 0;
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, requestSockets) != 0)
        return;
    quitOnRequest(application);
    for (int i = 0; i < SignalCount; ++i) {
        handled[i] = !ignoredAtStart(TerminationSignals[i]);
        if (handled[i])
            std::signal(TerminationSignals[i], noteTerminationRequest);
    }
}

int terminationRequest() { return firstRequest; }

int runHearingTerminationRequests(QCoreApplication &application, const std::function<int()> &play)
{
    quitOnTerminationRequest(application);
    return play();
}

int endAsRequested(int exitCode)
{
    const int signalNumber = firstRequest;
    if (signalNumber == 0)
        return exitCode;
    // Whatever is still buffered would be lost with the process.
    std::fflush(nullptr);
    std::signal(signalNumber, SIG_DFL);
    sigset_t requested;
    sigemptyset(&requested);
    sigaddset(&requested, signalNumber);
    pthread_sigmask(SIG_UNBLOCK, &requested, nullptr);
    raise(signalNumber);
    // Not reached: the default action of each of the signals ends the process.
    return exitCode;
}

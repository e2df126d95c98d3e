// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "termination.h"

#include <QCoreApplication>
#include <QTimer>
#include <QtTest>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {
const int TerminationSignals[] = { SIGTERM, SIGINT, SIGHUP };
// What exec() returns when no request ended it; a request quits with 0.
constexpr int NotEnded = 99;
// Far longer than a request takes to end the loop, which is at once.
constexpr int LoopGuardMilliseconds = 10000;
// Long enough for a request that is heard to end the loop first.
constexpr int UnheardMilliseconds = 300;
// A child that outlives its requests says so with this status.
constexpr int ChildSurvived = 3;

void setDisposition(int signalNumber, void (*handler)(int)) { std::signal(signalNumber, handler); }

bool isIgnored(int signalNumber)
{
    struct sigaction current = {};
    return sigaction(signalNumber, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

// Runs the application's event loop until something quits it, or gives up.
int runLoop(int guardMilliseconds = LoopGuardMilliseconds)
{
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(NotEnded); });
    guard.start(guardMilliseconds);
    return QCoreApplication::exec();
}

// In a child of its own, installs the handling, raises the signals one after
// the other and reports how it ended.
int statusOfChildRaising(const QVector<int> &signalNumbers)
{
    const pid_t child = fork();
    if (child == 0) {
        quitOnTerminationRequest(*QCoreApplication::instance());
        for (const int signalNumber : signalNumbers)
            raise(signalNumber);
        _exit(ChildSurvived);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child)
        return -1;
    return status;
}
}

class TerminationTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void aRequestEndsTheEventLoop_data();
    void aRequestEndsTheEventLoop();
    void aRequestBeforeTheLoopEndsItOnceItRuns();
    void anIgnoredSignalStaysIgnored_data();
    void anIgnoredSignalStaysIgnored();
    void aSecondRequestEndsTheProgramAtOnce_data();
    void aSecondRequestEndsTheProgramAtOnce();
};

// Each test installs the handling afresh on signals at their defaults.
void TerminationTest::cleanup()
{
    for (const int signalNumber : TerminationSignals)
        setDisposition(signalNumber, SIG_DFL);
}

void TerminationTest::aRequestEndsTheEventLoop_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGINT, as Ctrl+C sends") << SIGINT;
    QTest::newRow("SIGHUP, as a closed terminal sends") << SIGHUP;
}

// A request that comes while the loop waits wakes it and ends it, with the
// result of a plain quit, and the process lives on to tear down.
void TerminationTest::aRequestEndsTheEventLoop()
{
    QFETCH(int, signalNumber);
    quitOnTerminationRequest(*QCoreApplication::instance());
    QTimer::singleShot(0, [signalNumber] { raise(signalNumber); });
    QCOMPARE(runLoop(), 0);
}

// A request while the window is still being made waits for the loop and
// ends it as soon as it starts.
void TerminationTest::aRequestBeforeTheLoopEndsItOnceItRuns()
{
    quitOnTerminationRequest(*QCoreApplication::instance());
    raise(SIGTERM);
    QCOMPARE(runLoop(), 0);
}

void TerminationTest::anIgnoredSignalStaysIgnored_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGINT, as a shell starts a background job") << SIGINT;
    QTest::newRow("SIGHUP, as nohup starts a program") << SIGHUP;
    QTest::newRow("SIGTERM") << SIGTERM;
}

// A signal the game was started with ignored neither ends the loop nor the
// program; the other two still end the loop.
void TerminationTest::anIgnoredSignalStaysIgnored()
{
    QFETCH(int, signalNumber);
    setDisposition(signalNumber, SIG_IGN);
    quitOnTerminationRequest(*QCoreApplication::instance());
    QVERIFY(isIgnored(signalNumber));
    QTimer::singleShot(0, [signalNumber] { raise(signalNumber); });
    QCOMPARE(runLoop(UnheardMilliseconds), NotEnded);
    QVERIFY(isIgnored(signalNumber));
    const int other = signalNumber == SIGTERM ? SIGINT : SIGTERM;
    QTimer::singleShot(0, [other] { raise(other); });
    QCOMPARE(runLoop(), 0);
}

void TerminationTest::aSecondRequestEndsTheProgramAtOnce_data()
{
    QTest::addColumn<QVector<int>>("raised");
    QTest::addColumn<int>("killedBy");
    QTest::newRow("one request leaves the program to end itself") << QVector<int> { SIGTERM } << 0;
    QTest::newRow("SIGTERM twice") << QVector<int> { SIGTERM, SIGTERM } << SIGTERM;
    QTest::newRow("SIGINT twice") << QVector<int> { SIGINT, SIGINT } << SIGINT;
    QTest::newRow("SIGTERM, then SIGHUP") << QVector<int> { SIGTERM, SIGHUP } << SIGHUP;
    QTest::newRow("SIGHUP, then SIGINT") << QVector<int> { SIGHUP, SIGINT } << SIGINT;
}

// While the game tears down after a request, the next one of any of the
// signals ends it by that signal, without waiting for the teardown.
void TerminationTest::aSecondRequestEndsTheProgramAtOnce()
{
    QFETCH(QVector<int>, raised);
    QFETCH(int, killedBy);
    const int status = statusOfChildRaising(raised);
    if (killedBy == 0) {
        QVERIFY2(WIFEXITED(status), qPrintable(QString::number(status)));
        QCOMPARE(WEXITSTATUS(status), ChildSurvived);
    } else {
        QVERIFY2(WIFSIGNALED(status), qPrintable(QString::number(status)));
        QCOMPARE(WTERMSIG(status), killedBy);
    }
}

QTEST_GUILESS_MAIN(TerminationTest)
#include "tst_termination.moc"

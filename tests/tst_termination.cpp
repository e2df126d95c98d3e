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
// A child that no request ended exits with this status.
constexpr int ChildSurvived = 3;

void setDisposition(int signalNumber, void (*handler)(int)) { std::signal(signalNumber, handler); }

bool isIgnored(int signalNumber)
{
    struct sigaction current = {};
    return sigaction(signalNumber, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

bool hasDefaultAction(int signalNumber)
{
    struct sigaction current = {};
    return sigaction(signalNumber, nullptr, &current) == 0 && current.sa_handler == SIG_DFL;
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

struct ChildEnd {
    int status = -1;
    bool tornDown = false;
};

// In a child of its own, runs as the game's main does, with `ignored` ignored
// from the start (0 for none): the run raises the signals one after the other
// and returns, the child says that it tears down, and then ends as requested.
ChildEnd endOfChildRaising(const QVector<int> &signalNumbers, int ignored)
{
    int teardown[2];
    if (pipe(teardown) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0) {
        close(teardown[0]);
        if (ignored)
            setDisposition(ignored, SIG_IGN);
        const int result = runHearingTerminationRequests(*QCoreApplication::instance(), [&signalNumbers] {
            for (const int signalNumber : signalNumbers)
                raise(signalNumber);
            return ChildSurvived;
        });
        const char tornDown = 1;
        [[maybe_unused]] const ssize_t written = write(teardown[1], &tornDown, 1);
        _exit(endAsRequested(result));
    }
    close(teardown[1]);
    ChildEnd end;
    char tornDown = 0;
    end.tornDown = child > 0 && read(teardown[0], &tornDown, 1) == 1;
    close(teardown[0]);
    if (child < 0 || waitpid(child, &end.status, 0) != child)
        end.status = -1;
    return end;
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
    void theGamesRunHearsRequests();
    void withoutARequestTheExitCodeStands();
    void theProgramEndsByItsRequest_data();
    void theProgramEndsByItsRequest();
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
    QCOMPARE(terminationRequest(), signalNumber);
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

// The run that the game's main makes has the handling in place while the
// window is made and its loop runs.
void TerminationTest::theGamesRunHearsRequests()
{
    bool heard = false;
    const int result = runHearingTerminationRequests(*QCoreApplication::instance(), [&heard] {
        // Without the handling, the signal would end the test itself.
        heard = !hasDefaultAction(SIGTERM);
        if (heard)
            QTimer::singleShot(0, [] { raise(SIGTERM); });
        return runLoop(UnheardMilliseconds);
    });
    QVERIFY2(heard, "the run left SIGTERM at its default action");
    QCOMPARE(result, 0);
    QCOMPARE(terminationRequest(), SIGTERM);
}

// A game whose window was closed ends with the loop's result, 0.
void TerminationTest::withoutARequestTheExitCodeStands()
{
    const int result = runHearingTerminationRequests(*QCoreApplication::instance(), [] {
        QTimer::singleShot(0, [] { QCoreApplication::quit(); });
        return runLoop();
    });
    QCOMPARE(result, 0);
    QCOMPARE(terminationRequest(), 0);
    QCOMPARE(endAsRequested(result), 0);
    QCOMPARE(endAsRequested(ChildSurvived), ChildSurvived);
}

void TerminationTest::theProgramEndsByItsRequest_data()
{
    QTest::addColumn<QVector<int>>("raised");
    QTest::addColumn<int>("ignored");
    QTest::addColumn<int>("killedBy");
    QTest::addColumn<bool>("tornDown");
    QTest::newRow("no request") << QVector<int> {} << 0 << 0 << true;
    QTest::newRow("SIGTERM") << QVector<int> { SIGTERM } << 0 << SIGTERM << true;
    QTest::newRow("SIGINT") << QVector<int> { SIGINT } << 0 << SIGINT << true;
    QTest::newRow("SIGHUP") << QVector<int> { SIGHUP } << 0 << SIGHUP << true;
    QTest::newRow("SIGTERM twice") << QVector<int> { SIGTERM, SIGTERM } << 0 << SIGTERM << false;
    QTest::newRow("SIGINT twice") << QVector<int> { SIGINT, SIGINT } << 0 << SIGINT << false;
    QTest::newRow("SIGTERM, then SIGHUP") << QVector<int> { SIGTERM, SIGHUP } << 0 << SIGHUP << false;
    QTest::newRow("SIGHUP, then SIGINT") << QVector<int> { SIGHUP, SIGINT } << 0 << SIGINT << false;
    QTest::newRow("SIGTERM, then SIGHUP, under nohup")
        << QVector<int> { SIGTERM, SIGHUP } << int(SIGHUP) << SIGTERM << true;
    QTest::newRow("SIGINT ignored as for a background job, then SIGTERM")
        << QVector<int> { SIGINT, SIGTERM, SIGINT } << int(SIGINT) << SIGTERM << true;
}

// A request lets the game tear down and then ends it by the request's own
// signal, so that its parent sees why it ended; the next one of any of the
// signals it handles ends it at once, without the teardown. A signal ignored
// from the start stays ignored after a request, too.
void TerminationTest::theProgramEndsByItsRequest()
{
    QFETCH(QVector<int>, raised);
    QFETCH(int, ignored);
    QFETCH(int, killedBy);
    QFETCH(bool, tornDown);
    const ChildEnd end = endOfChildRaising(raised, ignored);
    const QByteArray status = QByteArray::number(end.status);
    if (killedBy == 0) {
        QVERIFY2(WIFEXITED(end.status), status.constData());
        QCOMPARE(WEXITSTATUS(end.status), ChildSurvived);
    } else {
        QVERIFY2(WIFSIGNALED(end.status), status.constData());
        QCOMPARE(WTERMSIG(end.status), killedBy);
    }
    QCOMPARE(end.tornDown, tornDown);
}

QTEST_GUILESS_MAIN(TerminationTest)
#include "tst_termination.moc"

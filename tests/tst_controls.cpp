// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "gamefixture.h"

#include <QtTest>

namespace {
// Ticks a move slot far more often than any level needs to reach its bound.
void tickMany(MainWindow &w, void (MainWindow::*move)())
{
    for (int i = 0; i < 200; ++i)
        (w.*move)();
}

// Where the hero comes to rest moving from `from` towards `bound`: on the grid
// of whole steps, at or past the bound by less than one step.
QString missedBound(int at, int from, int bound, int step)
{
    const int distance = std::abs(at - from);
    const int overshoot = from < bound ? at - bound : bound - at;
    if (distance % step != 0)
        return QStringLiteral("%1 is not a whole number of steps of %2 from %3").arg(at).arg(step).arg(from);
    if (overshoot < 0 || overshoot >= step)
        return QStringLiteral("%1 is not within one step of %2 past %3").arg(at).arg(step).arg(bound);
    return QString();
}
}

class ControlsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void reachableExtremes_data();
    void reachableExtremes();
    void autoRepeatIsIgnored();
    void keysStartAndStopTheirTimers_data();
    void keysStartAndStopTheirTimers();
    void otherKeysDoNothing();
    void spaceOnTheMenuOnlySetsFiring();
    void firingIsClearedByEveryStart();
    void bobbingStartsAtTheSteeredRow();
    void bobbingTruncatesTowardZero_data();
    void bobbingTruncatesTowardZero();
    void focusLossLetsGoOfEveryKey();
};

void ControlsTest::reachableExtremes_data()
{
    QTest::addColumn<int>("level");
    for (int level = FirstLevel; level <= FinalLevel; ++level)
        QTest::newRow(qPrintable(QStringLiteral("level %1").arg(level))) << level;
}

// The bound is tested before a full step, so the hero may overshoot by less than a step.
void ControlsTest::reachableExtremes()
{
    QFETCH(int, level);
    MainWindow w;
    startLevel(w, level);
    const int step = levelRow(level).heroSpeed;
    const int startX = w.heroX, startY = w.heroY;
    tickMany(w, &MainWindow::moveKestraLeft);
    const int leftmost = w.heroX;
    QCOMPARE(missedBound(leftmost, startX, 0, step), QString());
    tickMany(w, &MainWindow::moveKestraRight);
    QCOMPARE(missedBound(w.heroX, leftmost, SceneWidth - w.heroWidth, step), QString());
    tickMany(w, &MainWindow::moveKestraUp);
    const int topmost = w.heroY;
    QCOMPARE(missedBound(topmost, startY, 0, step), QString());
    tickMany(w, &MainWindow::moveKestraDown);
    QCOMPARE(missedBound(w.heroY, topmost, SceneHeight - w.heroHeight, step), QString());
}

// A held key's repeats neither restart nor stop its timer, nor fire again.
void ControlsTest::autoRepeatIsIgnored()
{
    MainWindow w;
    startLevel(w, 1);
    RecordingProbe probe;
    pressKey(w, Qt::Key_Up, true);
    QVERIFY(!w.upTimer.isActive());
    pressKey(w, Qt::Key_Up);
    releaseKey(w, Qt::Key_Up, true);
    QVERIFY(w.upTimer.isActive());
    pressKey(w, Qt::Key_Space);
    releaseKey(w, Qt::Key_Space, true);
    pressKey(w, Qt::Key_Space, true);
    QVERIFY(w.firing);
    QCOMPARE(probe.count(QStringLiteral("effect Love.wav")), 1);
    releaseKey(w, Qt::Key_Space);
    QVERIFY(!w.firing);
    releaseKey(w, Qt::Key_Up);
    QVERIFY(!w.upTimer.isActive());
}

void ControlsTest::keysStartAndStopTheirTimers_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("timer");
    QTest::newRow("up") << int(Qt::Key_Up) << "up";
    QTest::newRow("down") << int(Qt::Key_Down) << "down";
    QTest::newRow("left") << int(Qt::Key_Left) << "left";
    QTest::newRow("right") << int(Qt::Key_Right) << "right";
}

void ControlsTest::keysStartAndStopTheirTimers()
{
    QFETCH(int, key);
    QFETCH(QString, timer);
    MainWindow w;
    const std::map<QString, QTimer *> timers
        = { { QStringLiteral("up"), &w.upTimer }, { QStringLiteral("down"), &w.downTimer },
              { QStringLiteral("left"), &w.leftTimer }, { QStringLiteral("right"), &w.rightTimer } };
    pressKey(w, key);
    for (const auto &[name, t] : timers)
        QCOMPARE(t->isActive(), name == timer);
    releaseKey(w, key);
    for (const auto &entry : timers)
        QVERIFY(!entry.second->isActive());
}

void ControlsTest::otherKeysDoNothing()
{
    MainWindow w;
    startLevel(w, 2);
    for (const int key : { int(Qt::Key_A), int(Qt::Key_Return), int(Qt::Key_Escape), int(Qt::Key_Control) }) {
        pressKey(w, key);
        QVERIFY(!w.firing);
        QVERIFY(
            !w.upTimer.isActive() && !w.downTimer.isActive() && !w.leftTimer.isActive() && !w.rightTimer.isActive());
        releaseKey(w, key);
    }
    QCOMPARE(w.level, 2);
}

// Before any level there is no fire sound: Space only sets the flag.
void ControlsTest::spaceOnTheMenuOnlySetsFiring()
{
    MainWindow w;
    RecordingProbe probe;
    pressKey(w, Qt::Key_Space);
    QVERIFY(w.firing);
    QVERIFY(probe.events.isEmpty());
    // Arrow keys move nothing while the speed is 0.
    w.moveKestraLeft();
    w.moveKestraDown();
    QCOMPARE(w.heroX, 512);
    QCOMPARE(w.heroY, 320);
}

void ControlsTest::firingIsClearedByEveryStart()
{
    MainWindow w;
    pressKey(w, Qt::Key_Space);
    startLevel(w, 1);
    QVERIFY(!w.firing);
    pressKey(w, Qt::Key_Space, true);
    QVERIFY(!w.firing);
    w.levelChaining = true;
    pressKey(w, Qt::Key_Space);
    w.startGame(2);
    QVERIFY(!w.firing);
    releaseKey(w, Qt::Key_Space);
    pressKey(w, Qt::Key_Space);
    QVERIFY(w.firing);
}

// A move shows from the next bobbing tick; the first tick of a level adds no bob.
void ControlsTest::bobbingStartsAtTheSteeredRow()
{
    MainWindow w;
    startLevel(w, 1);
    const int steered = 320 - levelRow(1).heroSpeed;
    w.moveKestraUp();
    QCOMPARE(w.heroDrawY, 320);
    w.adjustKestraRelPosition();
    QCOMPARE(w.heroDrawY, steered);
    QCOMPARE(w.heroDrawX, 512);
    QCOMPARE(w.bobPhase, float(0.2));
    w.adjustKestraRelPosition();
    QCOMPARE(w.heroDrawY, int(steered + 25.0 * std::sin(double(float(0.2)))));
    QCOMPARE(w.bobPhase, float(double(float(0.2)) + 0.2));
}

void ControlsTest::bobbingTruncatesTowardZero_data()
{
    QTest::addColumn<int>("heroY");
    QTest::addColumn<int>("expected");
    // sin(pi/6) is one half: the bob adds 12.5 pixels.
    QTest::newRow("332.5 -> 332") << 320 << 332;
    QTest::newRow("-12.5 -> -12") << -25 << -12;
}

void ControlsTest::bobbingTruncatesTowardZero()
{
    QFETCH(int, heroY);
    QFETCH(int, expected);
    MainWindow w;
    w.heroY = heroY;
    w.bobPhase = float(M_PI / 6);
    w.adjustKestraRelPosition();
    QCOMPARE(w.heroDrawY, expected);
}

// A key let go in another window never arrives: losing the focus lets go of all of them.
void ControlsTest::focusLossLetsGoOfEveryKey()
{
    MainWindow w;
    startLevel(w, 2);
    pressKey(w, Qt::Key_Right);
    pressKey(w, Qt::Key_Up);
    pressKey(w, Qt::Key_Space);
    QVERIFY(w.rightTimer.isActive() && w.upTimer.isActive() && w.firing);
    QVERIFY(!w.isActiveWindow());
    QEvent deactivated(QEvent::ActivationChange);
    QCoreApplication::sendEvent(&w, &deactivated);
    QVERIFY(!w.rightTimer.isActive());
    QVERIFY(!w.upTimer.isActive());
    QVERIFY(!w.firing);
    const int x = w.heroX;
    tick(w);
    QCOMPARE(w.heroX, x);
    // Play itself goes on.
    QVERIFY(w.redrawTimer.isActive());
}

QTEST_MAIN(ControlsTest)
#include "tst_controls.moc"

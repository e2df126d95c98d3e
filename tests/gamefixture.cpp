// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "gamefixture.h"
#include "enemykinds.h"
#include "ui_mainwindow.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <iterator>

// Drives a game window by hand for tests and judges its state between steps. Key and mouse events
// are delivered synchronously, and tick() calls the handlers of the timers that are active, so
// frames pass without waiting for the clock. ScriptedPlayer reads the window's state and answers
// with the same key functions; its act() comes before the tick() that is to feel it.
// brokenInvariant() gives the first rule broken as text, or an empty string. Separately, a
// watchdog thread ends the program when a test row runs too long.
QString RecordingProbe::baseName(const QString &fileName) { return QFileInfo(fileName).fileName(); }

// The thread may enter watch() before this constructor returns, so what watch() reads must be
// declared ahead of the thread: members are built in the order of their declaration, not of this
// list.
RowWatchdog::RowWatchdog(std::chrono::milliseconds limit)
    : limit(limit)
    , watcher([this] { watch(); })
{
}

RowWatchdog::~RowWatchdog()
{
    {
        const std::lock_guard<std::mutex> lock(mutex);
        // Set under the mutex, so that the change cannot fall between the watcher's look at the
        // flag and its wait, where the notification would be lost.
        ending = true;
    }
    changed.notify_one();
    // The thread still uses the mutex and the other members, so it has to be over before they are
    // destroyed.
    watcher.join();
}

void RowWatchdog::rowStarted()
{
    {
        const std::lock_guard<std::mutex> lock(mutex);
        rowRunning = true;
        // Tells this row from the last one when a finish and a start both happen before the
        // watcher wakes: the running flag alone would look unchanged.
        ++rowNumber;
        rowName = QByteArray(QTest::currentTestFunction()) + '(' + QTest::currentDataTag() + ')';
    }
    changed.notify_one();
}

void RowWatchdog::rowFinished()
{
    {
        const std::lock_guard<std::mutex> lock(mutex);
        rowRunning = false;
    }
    changed.notify_one();
}

void RowWatchdog::watch()
{
    std::unique_lock<std::mutex> lock(mutex);
    while (!ending) {
        if (!rowRunning) {
            changed.wait(lock);
            continue;
        }
        const unsigned row = rowNumber;
        // False only when the limit passed with the same row still running. If row 7 ends and row
        // 8 starts before the thread wakes, 8 differs from 7, and the loop comes round to give row
        // 8 a full limit of its own.
        const bool moved = changed.wait_for(lock, limit, [&] { return ending || !rowRunning || rowNumber != row; });
        if (!moved)
            qFatal("%s ran longer than %lld ms", rowName.constData(), static_cast<long long>(limit.count()));
    }
}

namespace {
bool isKindSize(int size)
{
    return std::any_of(
        std::begin(enemyKinds), std::end(enemyKinds), [size](const EnemyKind &kind) { return kind.size == size; });
}

QString brokenEnemyRule(const MainWindow &w)
{
    if (w.enemyCount > 0 && !w.enemies)
        return QStringLiteral("no wave for %1 enemies").arg(w.enemyCount);
    for (int i = 0; i < w.enemyCount; ++i) {
        const Enemy &e = w.enemies[i];
        const QString who = QStringLiteral("enemy %1: ").arg(i);
        if (!isKindSize(e.size))
            return who + QStringLiteral("size %1").arg(e.size);
        // In a scene 500 rows high, an enemy of size 100 may stand on rows 0 to 399. The column is
        // not checked.
        if (e.y < 0 || e.y > w.sceneHeight - e.size - 1)
            return who + QStringLiteral("row %1 outside the scene").arg(e.y);
        // Whole multiples of the damage make equal hits land on zero exactly, which the alive rule
        // below relies on.
        if (e.hitPoints < 0 || e.hitPoints % DamagePerHitFrame != 0)
            return who + QStringLiteral("hit points %1").arg(e.hitPoints);
        if (e.alive != (e.hitPoints != 0))
            return who + QStringLiteral("alive %1 with %2 hit points").arg(e.alive).arg(e.hitPoints);
    }
    return QString();
}

// Play needs the redraw and bobbing timers, the level end the fly-off and bobbing timers, and any
// other screen none of the three.
QString brokenTimerRule(const MainWindow &w)
{
    const Screen screen = w.screen();
    const bool play = screen == Screen::Play;
    const bool levelEnd = screen == Screen::LevelEnd;
    if (w.redrawTimer.isActive() != play)
        return QStringLiteral("play timer running: %1").arg(w.redrawTimer.isActive());
    if (w.finalTimer.isActive() != levelEnd)
        return QStringLiteral("fly-off timer running: %1").arg(w.finalTimer.isActive());
    if (w.bobTimer.isActive() != (play || levelEnd))
        return QStringLiteral("bobbing timer running: %1").arg(w.bobTimer.isActive());
    return QString();
}
}

QString brokenInvariant(const MainWindow &w)
{
    if (w.level < 0 || w.level > FinalLevel)
        return QStringLiteral("level %1").arg(w.level);
    if (w.painter.isActive())
        return QStringLiteral("painter left active");
    if (w.levelChaining)
        return QStringLiteral("chaining flag left set");
    if (w.creditsShown && w.level == 0)
        return QStringLiteral("credits on the menu");
    const QString timers = brokenTimerRule(w);
    if (!timers.isEmpty())
        return timers;
    // The menu is judged no further: the rules below are about a level's pictures, score and wave.
    if (w.level == 0)
        return QString();
    if (!w.heroPixmap || w.heroWidth != w.heroPixmap->width() || w.heroHeight != w.heroPixmap->height())
        return QStringLiteral("hero size differs from its picture");
    // Equal answers mean both backgrounds or neither, and each is a fault.
    if ((w.sceneryPixmap != nullptr) == (w.starImage != nullptr))
        return QStringLiteral("not exactly one background");
    if (w.sceneryOffset > 0 || w.sceneryOffset < -w.sceneWidth)
        return QStringLiteral("scenery offset %1").arg(w.sceneryOffset);
    if (w.score < 0 || w.score % ScorePerHitFrame != 0)
        return QStringLiteral("score %1").arg(w.score);
    return brokenEnemyRule(w);
}

void startLevel(MainWindow &w, int level)
{
    w.levelChaining = level == FinalLevel;
    w.startGame(level);
}

// Shifts the whole wave so that its leftmost enemy stands just past the right edge, keeping the
// gaps. In a scene 1000 wide, columns 2000 and 2300 become 1000 and 1300. The wave must have at
// least one enemy.
void bringWaveIn(MainWindow &w)
{
    int firstColumn = w.enemies[0].x;
    for (int i = 0; i < w.enemyCount; ++i)
        firstColumn = std::min(firstColumn, w.enemies[i].x);
    for (int i = 0; i < w.enemyCount; ++i)
        w.enemies[i].x -= firstColumn - w.sceneWidth;
}

// Returns the number of fly-off frames, or 0 if the redraw did not start the fly-off timer. The
// loop ends only when finalRedraw() stops that timer.
int flyOff(MainWindow &w)
{
    w.goal = -1;
    w.redraw();
    int frames = 0;
    while (w.finalTimer.isActive()) {
        w.finalRedraw();
        ++frames;
    }
    return frames;
}

void tick(MainWindow &w)
{
    // All timers are read before any handler runs, so one started during this tick first acts in
    // the next. Movement and bobbing come before the frame.
    const bool up = w.upTimer.isActive(), down = w.downTimer.isActive();
    const bool left = w.leftTimer.isActive(), right = w.rightTimer.isActive();
    const bool bob = w.bobTimer.isActive();
    const bool play = w.redrawTimer.isActive(), levelEnd = w.finalTimer.isActive();
    if (up)
        w.moveKestraUp();
    if (down)
        w.moveKestraDown();
    if (left)
        w.moveKestraLeft();
    if (right)
        w.moveKestraRight();
    if (bob)
        w.adjustKestraRelPosition();
    if (play)
        w.redraw();
    else if (levelEnd)
        w.finalRedraw();
}

namespace {
// Every key event of a test happens at a time of its own, a step later than
// the one before, as a player's presses and releases do.
ulong nextKeyTimestamp = 1;

void sendKey(MainWindow &w, QEvent::Type type, int key, bool autoRepeat)
{
    QKeyEvent event(type, key, Qt::NoModifier, QString(), autoRepeat);
    event.setTimestamp(nextKeyTimestamp++);
    QCoreApplication::sendEvent(&w, &event);
}

}

void pressKey(MainWindow &w, int key, bool autoRepeat) { sendKey(w, QEvent::KeyPress, key, autoRepeat); }

void releaseKey(MainWindow &w, int key, bool autoRepeat)
{
    sendKey(w, QEvent::KeyRelease, key, autoRepeat);
    // The game holds a release back for a few milliseconds, in case a press of
    // the same key at the same time stamp shows it to be half of a key repeat.
    // A test's release is real: it acts at once, without waiting for the clock
    // and without letting any other timer of the game tick meanwhile.
    w.keyRepeat.settle();
}

void pressOnLabel(MainWindow &w, QPoint at, Qt::MouseButton button)
{
    // Built by hand: QTest treats a press at (0, 0) as one at the centre.
    const QPointF onScreen = w.ui->label->mapToGlobal(at);
    QMouseEvent event(QEvent::MouseButtonPress, QPointF(at), onScreen, button, button, Qt::NoModifier);
    QCoreApplication::sendEvent(w.ui->label, &event);
}

QImage shownFrame(const MainWindow &w)
{
    // One fixed format lets frames be compared whatever format the pixmap had.
    return w.ui->label->pixmap(Qt::ReturnByValue).toImage().convertToFormat(QImage::Format_ARGB32);
}

int beamEdgeOf(const MainWindow &w)
{
    const BeamEdge edge = beamStyle(levelRow(w.level).beam).edge;
    return w.heroDrawY + (edge == BeamEdge::Bottom ? w.heroHeight : 0);
}

// With the hero drawn at row 200, 60 high, a bottom edge and a hit row of -5, the line is 255.
int beamLineOf(const MainWindow &w) { return beamEdgeOf(w) + beamStyle(levelRow(w.level).beam).hitRow; }

ScriptedPlayer::ScriptedPlayer(MainWindow &window, Style style)
    : window(window)
    , style(style)
{
}

void ScriptedPlayer::hold(int key, bool down)
{
    // A reference, so the assignment below updates the chosen key's flag. Any key but the three
    // arrows named here counts as fire.
    bool &held = key == Qt::Key_Up ? upHeld
        : key == Qt::Key_Down      ? downHeld
        : key == Qt::Key_Left      ? leftHeld
                                   : fireHeld;
    if (held == down)
        return;
    held = down;
    if (down)
        pressKey(window, key);
    else
        releaseKey(window, key);
}

void ScriptedPlayer::act()
{
    MainWindow &w = window;
    const bool playing = w.screen() == Screen::Play;
    if (style == Idle || !playing) {
        for (const int key : { Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Space })
            hold(key, false);
        return;
    }
    hold(Qt::Key_Left, w.heroX > 0);
    // A level start clears the fire flag although the key is held: fire anew.
    if (fireHeld && !w.firing)
        hold(Qt::Key_Space, false);
    hold(Qt::Key_Space, true);

    const int heroRight = w.heroDrawX + w.heroWidth;
    const Enemy *target = nullptr;
    for (int i = 0; i < w.enemyCount; ++i) {
        const Enemy &e = w.enemies[i];
        // Passes over enemies that one more scroll step would bring level with the hero's right
        // edge or behind it. With that edge at 200 and a speed of 5, a right edge at 205 is
        // skipped and 206 kept.
        if (!e.alive || e.x + e.size <= heroRight + w.scrollSpeed)
            continue;
        if (!target || e.x < target->x)
            target = &e;
    }
    // Without a target, Up and Down stay as they were last held.
    if (!target)
        return;
    const int lineFromTop = beamLineOf(w) - w.heroDrawY;
    const int wantedLine = target->y + target->size / 2 - 2;
    // The next bobbing tick adds this much to the steered row.
    const double bob = 25.0 * std::sin(double(w.bobPhase));
    // For a target at row 300 of size 100 the wanted line is 348; with the beam 40 below the
    // hero's top and a phase of 1, the bob is about 21.04, so the hero steers for row 286.
    steerTowards(int(wantedLine - lineFromTop - bob));
}

void ScriptedPlayer::steerTowards(int wantedHeroY)
{
    // Half a step of slack each way keeps the hero from swinging about the row. With a speed of 10
    // and row 200 wanted, neither key is held from 195 to 205.
    const int half = window.heroSpeed / 2;
    hold(Qt::Key_Down, window.heroY < wantedHeroY - half);
    hold(Qt::Key_Up, window.heroY > wantedHeroY + half);
}

// Goes row by row from the top, so the topmost difference is named, and its leftmost pixel. The
// area's last row and column are included, and it must lie inside both images.
QString firstDifference(const QImage &actual, const QImage &expected, const QRect &area)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (actual.pixel(x, y) != expected.pixel(x, y))
                return QStringLiteral("(%1, %2): %3, expected %4")
                    .arg(x)
                    .arg(y)
                    .arg(actual.pixel(x, y), 8, 16, QLatin1Char('0'))
                    .arg(expected.pixel(x, y), 8, 16, QLatin1Char('0'));
    return QString();
}

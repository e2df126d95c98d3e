// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "hero.h"
#include "mainwindow.h"
#include "tick.h"

#include <QKeyEvent>
#include <algorithm>
#include <cmath>

namespace {
constexpr int GameKeys[] = { Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right, Qt::Key_Space };

struct MoveKey {
    int key;
    QTimer MainWindow::*timer;
    void (MainWindow::*step)();
};
const MoveKey MoveKeys[] = {
    { Qt::Key_Up, &MainWindow::upTimer, &MainWindow::moveKestraUp },
    { Qt::Key_Down, &MainWindow::downTimer, &MainWindow::moveKestraDown },
    { Qt::Key_Left, &MainWindow::leftTimer, &MainWindow::moveKestraLeft },
    { Qt::Key_Right, &MainWindow::rightTimer, &MainWindow::moveKestraRight },
};

const MoveKey *moveKeyFor(int key)
{
    for (const MoveKey &move : MoveKeys) {
        if (move.key == key)
            return &move;
    }
    return nullptr;
}

qint64 ticksBetween(qint64 from, qint64 to) { return (to - from) / TickMilliseconds; }
int untilNextTick(qint64 from, qint64 now) { return int(TickMilliseconds - (now - from) % TickMilliseconds); }
}

QTimer *MainWindow::moveTimerFor(int key)
{
    const MoveKey *move = moveKeyFor(key);
    return move ? &(this->*move->timer) : nullptr;
}

// Keys only start and stop the move timers; the hero moves on their ticks, so
// its speed does not depend on the keyboard's repeat rate. Every key event
// goes through the repeat filter, which says when a key goes down or up.
void MainWindow::keyPressEvent(QKeyEvent *event)
{
    keyRepeat.press(event->key(), event->timestamp(), event->isAutoRepeat());
}

void MainWindow::keyReleaseEvent(QKeyEvent *event)
{
    keyRepeat.release(event->key(), event->timestamp(), event->isAutoRepeat());
}

// A beam left off for a moment cannot be shown afterwards, so the release of
// the fire key waits to see whether it is half of a repeat; the missed steps
// of an arrow key can be made afterwards, so its release acts at once.
void MainWindow::wireKeyRepeat()
{
    keyRepeat.holdBackReleasesOf(Qt::Key_Space);
    connect(&keyRepeat, &KeyRepeatFilter::keyHeld, this, &MainWindow::holdKey);
    connect(&keyRepeat, &KeyRepeatFilter::keyLetGo, this, &MainWindow::letGoOfKey);
    for (const MoveKey &move : MoveKeys)
        connect(&(this->*move.timer), &QTimer::timeout, this, [this, key = move.key] { countMoveStep(key); });
}

// A late half of a repeat takes the key up again without a second fire sound.
void MainWindow::holdKey(int key, bool pressedAnew)
{
    if (moveTimerFor(key)) {
        if (pressedAnew)
            startMoving(key);
        else
            keepMoving(key);
    } else if (key == Qt::Key_Space) {
        if (pressedAnew)
            playEffect(shotSound);
        firing = true;
    }
}

// The first step comes one whole tick after the press.
void MainWindow::startMoving(int key)
{
    moveRhythms[key] = { keyRepeat.now(), 0, 0 };
    moveTimerFor(key)->start(TickMilliseconds);
}

// The late half of a repeat: the steps of the ticks since its release are made
// at once, and the timer goes on in the rhythm of the key's press. A tick that
// was due just as the release came may not have run yet, so one step more may
// be owed; ticks the timer lost for other reasons stay lost, as they would in
// a hold without repeat.
void MainWindow::keepMoving(int key)
{
    MoveRhythm &rhythm = moveRhythms[key];
    const qint64 now = keyRepeat.now();
    const qint64 due = ticksBetween(rhythm.pressedAt, now);
    const qint64 owed = std::min(due - rhythm.steps, due - ticksBetween(rhythm.pressedAt, rhythm.stoppedAt) + 1);
    for (qint64 step = 0; step < owed; ++step)
        (this->*moveKeyFor(key)->step)();
    rhythm.steps = std::max(rhythm.steps, due);
    moveTimerFor(key)->start(untilNextTick(rhythm.pressedAt, now));
}

// A timer taken up again part-way through a tick runs whole ticks once it
// ticks in the rhythm of the press. Its part-way tick may run late on a busy
// machine; whole ticks counted from then would keep that lateness for the
// rest of the hold, so the tick after it is aimed at the press's rhythm again.
void MainWindow::countMoveStep(int key)
{
    MoveRhythm &rhythm = moveRhythms[key];
    ++rhythm.steps;
    QTimer *timer = moveTimerFor(key);
    if (timer->interval() != TickMilliseconds)
        timer->start(untilNextTick(rhythm.pressedAt, keyRepeat.now()));
}

void MainWindow::letGoOfKey(int key)
{
    if (QTimer *timer = moveTimerFor(key)) {
        moveRhythms[key].stoppedAt = keyRepeat.now();
        timer->stop();
    } else if (key == Qt::Key_Space) {
        firing = false;
    }
}

// A key let go while another window has the focus never reaches us, so losing
// the focus counts as letting go of every key.
void MainWindow::releaseHeldKeys()
{
    for (const int key : GameKeys) {
        keyRepeat.awaitNewPress(key);
        letGoOfKey(key);
    }
}

// Each move tests the bound before a full, unshortened step, so the hero may
// overshoot an edge by less than one step.
void MainWindow::moveKestraUp()
{
    if (heroY > 0)
        heroY -= heroSpeed;
}

void MainWindow::moveKestraDown()
{
    if (heroY < sceneHeight - heroHeight)
        heroY += heroSpeed;
}

void MainWindow::moveKestraLeft()
{
    if (heroX > 0)
        heroX -= heroSpeed;
}

void MainWindow::moveKestraRight()
{
    if (heroX < sceneWidth - heroWidth)
        heroX += heroSpeed;
}

void MainWindow::adjustKestraRelPosition()
{
    heroDrawX = heroX;
    heroDrawY = int(heroY + BobAmplitude * std::sin(double(bobPhase)));
    bobPhase = float(double(bobPhase) + BobPhaseStep);
}

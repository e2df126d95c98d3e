// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow.h"

#include <QKeyEvent>
#include <cmath>

namespace {
constexpr double BobAmplitude = 25.0;
// Radians per bobbing tick: one full bob takes about 31 ticks, 1.26 s.
constexpr double BobPhaseStep = 0.2;
// How long a release waits for the press that would make it half of a key
// repeat. The pair is sent together, so the press follows within a few
// milliseconds even with every core busy; a real release acts well within a tick.
constexpr int ReleaseHoldBackMilliseconds = 15;
}

QTimer *MainWindow::moveTimerFor(int key)
{
    switch (key) {
    case Qt::Key_Up:
        return &upTimer;
    case Qt::Key_Down:
        return &downTimer;
    case Qt::Key_Left:
        return &leftTimer;
    case Qt::Key_Right:
        return &rightTimer;
    default:
        return nullptr;
    }
}

// Keys only start and stop the move timers; the hero moves on their ticks, so
// its speed does not depend on the keyboard's repeat rate.
//
// A held key repeats as a release and a press that carry the same time stamp.
// The toolkit marks such a pair as a repeat only when the press has already
// arrived as it reads the release, and on a busy machine it often has not; a
// player cannot let go and press again within the same millisecond. So a
// release is held back for a moment: a press of the same key with the same
// stamp turns out to be a repeat and both are dropped; any other key event,
// or the end of the moment, makes the release act.
void MainWindow::keyPressEvent(QKeyEvent *event)
{
    if (completesRelease(event)) {
        // A press later than the hold-back finds its release acted: the key
        // is taken up again, without a second fire sound.
        if (!releaseHoldBack.isActive())
            holdKeyAgain(event->key());
        forgetRelease();
        return;
    }
    settleRelease();
    if (event->isAutoRepeat())
        return;
    if (QTimer *timer = moveTimerFor(event->key())) {
        timer->start();
    } else if (event->key() == Qt::Key_Space) {
        playEffect(shotSound);
        firing = true;
    }
}

void MainWindow::keyReleaseEvent(QKeyEvent *event)
{
    settleRelease();
    if (event->isAutoRepeat() || !isGameKey(event->key()))
        return;
    releasedKey = event->key();
    releasedTimestamp = event->timestamp();
    releaseHoldBack.start();
}

void MainWindow::wireReleaseHoldBack()
{
    releaseHoldBack.setSingleShot(true);
    releaseHoldBack.setTimerType(Qt::PreciseTimer);
    releaseHoldBack.setInterval(ReleaseHoldBackMilliseconds);
    connect(&releaseHoldBack, &QTimer::timeout, this, &MainWindow::actOnHeldBackRelease);
}

bool MainWindow::isGameKey(int key) { return moveTimerFor(key) || key == Qt::Key_Space; }

bool MainWindow::completesRelease(const QKeyEvent *event) const
{
    return releasedKey && event->key() == releasedKey && event->timestamp() == releasedTimestamp;
}

// The hold-back has run out: the release acts, and is still remembered in
// case its press is only late.
void MainWindow::actOnHeldBackRelease()
{
    releaseHoldBack.stop();
    if (QTimer *timer = moveTimerFor(releasedKey))
        timer->stop();
    else if (releasedKey == Qt::Key_Space)
        firing = false;
}

// The two events of a repeat come next to each other, so any other key event
// shows the last release to have been real.
void MainWindow::settleRelease()
{
    if (releaseHoldBack.isActive())
        actOnHeldBackRelease();
    forgetRelease();
}

void MainWindow::forgetRelease()
{
    releaseHoldBack.stop();
    releasedKey = 0;
}

void MainWindow::holdKeyAgain(int key)
{
    if (QTimer *timer = moveTimerFor(key))
        timer->start();
    else if (key == Qt::Key_Space)
        firing = true;
}

// A key let go while another window has the focus never reaches us, so losing
// the focus counts as letting go of every key.
void MainWindow::releaseHeldKeys()
{
    forgetRelease();
    for (QTimer *timer : { &upTimer, &downTimer, &leftTimer, &rightTimer })
        timer->stop();
    firing = false;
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

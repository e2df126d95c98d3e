// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow.h"

#include <QKeyEvent>
#include <cmath>

namespace {
constexpr double BobAmplitude = 25.0;
// Radians per bobbing tick: one full bob takes about 31 ticks, 1.26 s.
constexpr double BobPhaseStep = 0.2;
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
void MainWindow::keyPressEvent(QKeyEvent *event)
{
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
    if (event->isAutoRepeat())
        return;
    if (QTimer *timer = moveTimerFor(event->key()))
        timer->stop();
    else if (event->key() == Qt::Key_Space)
        firing = false;
}

// A key let go while another window has the focus never reaches us, so losing
// the focus counts as letting go of every key.
void MainWindow::releaseHeldKeys()
{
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

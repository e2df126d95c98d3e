// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "hero.h"
#include "mainwindow.h"

#include <QKeyEvent>
#include <cmath>

namespace {
constexpr int GameKeys[] = { Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right, Qt::Key_Space };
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

void MainWindow::wireKeyRepeat()
{
    connect(&keyRepeat, &KeyRepeatFilter::keyHeld, this, &MainWindow::holdKey);
    connect(&keyRepeat, &KeyRepeatFilter::keyLetGo, this, &MainWindow::letGoOfKey);
}

// A late half of a repeat takes the key up again without a second fire sound.
void MainWindow::holdKey(int key, bool pressedAnew)
{
    if (QTimer *timer = moveTimerFor(key)) {
        timer->start();
    } else if (key == Qt::Key_Space) {
        if (pressedAnew)
            playEffect(shotSound);
        firing = true;
    }
}

void MainWindow::letGoOfKey(int key)
{
    if (QTimer *timer = moveTimerFor(key))
        timer->stop();
    else if (key == Qt::Key_Space)
        firing = false;
}

// A key let go while another window has the focus never reaches us, so losing
// the focus counts as letting go of every key.
void MainWindow::releaseHeldKeys()
{
    keyRepeat.forgetRelease();
    for (const int key : GameKeys)
        letGoOfKey(key);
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

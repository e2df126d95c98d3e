// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "hud.h"
#include "leveltable.h"
#include "mainwindow.h"
#include "ui_mainwindow.h"

#include <QImage>

namespace {
// The hero leaves at twice its steering speed.
constexpr int FlightSpeedFactor = 2;
// The flight ends once the hero is a whole scene width beyond the right edge,
// which leaves a short pause on the frozen scene.
constexpr int FlightEndInSceneWidths = 2;
}

// One frame of the fly-off: the scene frozen where play ended, the hero leaving
// to the right, the score, and the beam while fire is held.
void MainWindow::finalRedraw()
{
    pen.setColor(Hud::textColour());
    beginFrameOn(starImage ? QPixmap::fromImage(*starImage) : *sceneryPixmap);
    painter.setPen(pen);
    painter.setFont(*scoreFont);
    painter.drawPixmap(QRectF(heroDrawX, heroDrawY, heroWidth, heroHeight), *heroPixmap, QRectF());
    drawScoreText();
    if (firing)
        drawBeam();

    heroX += FlightSpeedFactor * heroSpeed;
    if (heroX > FlightEndInSceneWidths * sceneWidth)
        endLevelSequence();

    if (painter.isActive())
        painter.end();
    ui->label->setPixmap(*frameBuffer);
}

void MainWindow::endLevelSequence()
{
    finalTimer.stop();
    bobTimer.stop();
    if (health <= 0)
        showCredits();
    else if (level < NightLevel)
        chainToLevel(level + 1);
    else if (level == NightLevel && score > FinalLevelScoreThreshold)
        chainToLevel(FinalLevel);
    else
        showCredits();
}

// The frame painted so far is dropped: the next level's canvas replaces it.
void MainWindow::chainToLevel(int nextLevel)
{
    levelChaining = true;
    painter.end();
    startGame(nextLevel);
}

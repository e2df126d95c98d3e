// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "gamerandom.h"
#include "hud.h"
#include "mainwindow.h"
#include "ui_mainwindow.h"

#include <QImage>

namespace {
constexpr int ColourLevels = 256;
}

void MainWindow::redraw()
{
    // The frame that finds the level over is still painted in full; the
    // fly-off takes over from the next tick.
    if (goal < 0 || health < 1)
        stopPlay();
    // Every scroll speed divides the scene width, so the offset meets it exactly.
    if (sceneryOffset == -sceneWidth)
        sceneryOffset = 0;

    if (starImage) {
        addStar();
        beginFrameOn(QPixmap::fromImage(*starImage));
    } else {
        beginFrameOn(*sceneryPixmap);
    }
    painter.setFont(*scoreFont);
    drawPlayfield();
    pen.setColor(Hud::textColour());
    painter.setPen(pen);
    drawScoreText();
    painter.drawText(Hud::GoalTextAt, QStringLiteral("goal: %1").arg(goal));
    drawHealthBar(pen, painter);
    painter.end();
    ui->label->setPixmap(*frameBuffer);

    const int step = scrollSpeed;
    sceneryOffset -= step;
    goal -= step;
}

void MainWindow::stopPlay()
{
    redrawTimer.stop();
    finalTimer.start();
}

// Opens the painter on the frame buffer and paints the background: two copies
// side by side cover the scene at every offset from 0 to just above minus its width.
void MainWindow::beginFrameOn(const QPixmap &background)
{
    // The label keeps a shallow copy of the frame it shows, so painting into the
    // shared buffer would first copy all of it. An opaque background covers every
    // pixel of that copy, so a fresh buffer of the same size does as well.
    if (!frameBuffer->isDetached() && !background.isNull() && !background.hasAlphaChannel())
        *frameBuffer = QPixmap(frameBuffer->size());
    painter.begin(frameBuffer);
    painter.drawPixmap(QRectF(sceneryOffset, 0, sceneWidth, sceneHeight), background, QRectF());
    painter.drawPixmap(QRectF(sceneryOffset + sceneWidth, 0, sceneWidth, sceneHeight), background, QRectF());
}

// The night sky gains one star of random place and colour per frame and keeps
// it for the rest of the level.
void MainWindow::addStar()
{
    starX = GameRandom::draw() % sceneWidth;
    starY = GameRandom::draw() % sceneHeight;
    starRed = GameRandom::draw() % ColourLevels;
    starGreen = GameRandom::draw() % ColourLevels;
    starBlue = GameRandom::draw() % ColourLevels;
    starImage->setPixel(starX, starY, qRgb(starRed, starGreen, starBlue));
}

void MainWindow::drawPlayfield()
{
    moveEnemies(enemies, enemyCount, painter);
    painter.drawPixmap(QRectF(heroDrawX, heroDrawY, heroWidth, heroHeight), *heroPixmap, QRectF());
    if (firing)
        drawBeam();
}

void MainWindow::drawScoreText() { painter.drawText(Hud::ScoreTextAt, QStringLiteral("score: %1").arg(score)); }

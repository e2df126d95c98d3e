// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "effectplayer.h"
#include "hero.h"
#include "leveltable.h"
#include "mainwindow.h"

#include <QImage>
#include <phonon/MediaSource>

void MainWindow::startGame(int newLevel)
{
    // A press during play or the fly-off means nothing; on the credits it leads
    // back to the menu, and only a press there starts a campaign.
    if (screen() != Screen::Menu && !levelChaining) {
        if (screen() == Screen::Credits)
            showMenu();
        return;
    }
    prepareForPlay();
    resetLevelState(newLevel);
    releaseLevelObjects();
    loadLevel();
    frameBuffer = new QPixmap(sceneWidth, sceneHeight);
    // A chained start shows this canvas for one tick before the first frame
    // paints it, so it must not show whatever memory it was given.
    frameBuffer->fill(Qt::black);
    createEnemies(enemyCount);
    redrawTimer.start();
    bobTimer.start();
    switchMusic();
}

void MainWindow::resetLevelState(int newLevel)
{
    level = newLevel;
    heroX = HeroStartX;
    heroY = HeroStartY;
    heroDrawX = heroX;
    heroDrawY = heroY;
    bobPhase = 0.0f;
    heroSpeed = 0;
    goal = 0;
    score = 0;
    sceneryOffset = 0;
    scrollSpeed = 0;
    enemyCount = 0;
    // The beam comes back only with a new press of the fire key, even when the
    // late half of a repeat that began before the start comes after it. A held
    // arrow key goes on moving the hero.
    keyRepeat.awaitNewPress(Qt::Key_Space);
    firing = false;
    creditsShown = false;
    levelChaining = false;
}

void MainWindow::releaseLevelObjects()
{
    delete frameBuffer;
    delete starImage;
    delete heroPixmap;
    delete beamPixmap;
    delete sceneryPixmap;
    delete musicSource;
    delete shotSound;
    delete[] enemies;
    frameBuffer = nullptr;
    starImage = nullptr;
    heroPixmap = nullptr;
    beamPixmap = nullptr;
    sceneryPixmap = nullptr;
    musicSource = nullptr;
    shotSound = nullptr;
    enemies = nullptr;
}

void MainWindow::loadLevel()
{
    const LevelRow &row = levelRow(level);
    musicSource = createMusicSource(QString::fromLatin1(row.musicFile));
    shotSound = createEffect(QString::fromLatin1(row.fireSoundFile));
    heroPixmap = new QPixmap(QString::fromLatin1(row.heroPicture));
    beamPixmap = new QPixmap(QString::fromLatin1(row.beamPicture));
    if (row.sceneryPicture) {
        sceneryPixmap = new QPixmap(QString::fromLatin1(row.sceneryPicture));
    } else {
        starImage = new QImage(sceneWidth, sceneHeight, QImage::Format_RGB32);
        starImage->fill(Qt::black);
    }
    heroWidth = heroPixmap->width();
    heroHeight = heroPixmap->height();
    heroSpeed = row.heroSpeed;
    scrollSpeed = row.scrollSpeed;
    enemyCount = row.enemyCount;
    health = row.health;
}

// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "enemykinds.h"
#include "enemypass.h"
#include "gamerandom.h"
#include "leveltable.h"
#include "mainwindow.h"

#include <algorithm>

namespace {
// How far beyond the right edge an enemy may wait before a level-1 wave reaches it.
constexpr int StartColumnRange = 16384;

struct EnemyPictures {
    QPixmap *MainWindow::*pixmap;
    QPixmap *MainWindow::*hitPixmap;
};

// In the order of the kind names.
constexpr EnemyPictures picturesOfKind[EnemyKindCount] = {
    { &MainWindow::enemySmallPixmap, &MainWindow::enemySmallHitPixmap },
    { &MainWindow::enemyMediumPixmap, &MainWindow::enemyMediumHitPixmap },
    { &MainWindow::enemyBigPixmap, &MainWindow::enemyBigHitPixmap },
};

// An enemy vanishes when its hit points reach exactly 0, and its row is drawn
// from the scene height it leaves free.
constexpr bool everyKindFits()
{
    for (const EnemyKind &kind : enemyKinds) {
        if (kind.hitPoints <= 0 || kind.hitPoints % DamagePerHitFrame != 0 || kind.size >= SceneHeight)
            return false;
    }
    return true;
}
static_assert(everyKindFits(), "hit points are whole hit frames and every enemy fits the scene's height");
}

void MainWindow::createEnemies(int count)
{
    enemies = new Enemy[std::max(count, 0)];
    const int factor = levelRow(level).waveFactor;
    for (int i = 0; i < count; ++i) {
        Enemy &enemy = enemies[i];
        const int drawnKind = GameRandom::draw() % EnemyKindCount;
        const EnemyKind &kind = enemyKinds[drawnKind];
        enemy.pixmap = this->*picturesOfKind[drawnKind].pixmap;
        enemy.hitPixmap = this->*picturesOfKind[drawnKind].hitPixmap;
        enemy.hitPoints = kind.hitPoints;
        enemy.size = kind.size;
        enemy.x = GameRandom::draw() % StartColumnRange + sceneWidth;
        enemy.y = GameRandom::draw() % (sceneHeight - enemy.size);
        enemy.x *= factor;
        enemy.alive = true;
        goal = std::max(goal, enemy.x + enemy.size);
    }
}

// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "enemypass.h"
#include "gamerandom.h"
#include "leveltable.h"
#include "mainwindow.h"

#include <algorithm>

namespace {
// How far beyond the right edge an enemy may wait before a level-1 wave reaches it.
constexpr int StartColumnRange = 16384;
constexpr int EnemyKinds = 3;

struct EnemyKind {
    QPixmap *MainWindow::*pixmap;
    QPixmap *MainWindow::*hitPixmap;
    int hitPoints;
    int size;
};

constexpr EnemyKind enemyKinds[EnemyKinds] = {
    { &MainWindow::enemySmallPixmap, &MainWindow::enemySmallHitPixmap, 10, 32 },
    { &MainWindow::enemyMediumPixmap, &MainWindow::enemyMediumHitPixmap, 50, 64 },
    { &MainWindow::enemyBigPixmap, &MainWindow::enemyBigHitPixmap, 100, 128 },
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
        const EnemyKind &kind = enemyKinds[GameRandom::draw() % EnemyKinds];
        enemy.pixmap = this->*kind.pixmap;
        enemy.hitPixmap = this->*kind.hitPixmap;
        enemy.hitPoints = kind.hitPoints;
        enemy.size = kind.size;
        enemy.x = GameRandom::draw() % StartColumnRange + sceneWidth;
        enemy.y = GameRandom::draw() % (sceneHeight - enemy.size);
        enemy.x *= factor;
        enemy.alive = true;
        goal = std::max(goal, enemy.x + enemy.size);
    }
}

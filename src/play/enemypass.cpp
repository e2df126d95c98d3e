// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "enemypass.h"
#include "leveltable.h"
#include "mainwindow.h"

namespace {
// The enemy's hit window runs from 2 rows above its top to 3 rows short of its bottom.
constexpr int HitWindowTopMargin = 2;
constexpr int HitWindowBottomMargin = 3;
// Enemies far off the left edge stop moving, so their columns cannot overflow
// however long a level lasts.
constexpr int RestColumn = -199;
constexpr int HealthPerEscape = 1;
}

void MainWindow::moveEnemies(Enemy *enemies, int count, QPainter &painter)
{
    const BeamStyle &beam = beamStyle(levelRow(level).beam);
    const int beamLineY = beamEdgeRow(beam) + beam.hitRow;
    const int heroRight = heroDrawX + heroWidth;
    for (int i = 0; i < count; ++i) {
        Enemy &enemy = enemies[i];
        const bool visible = enemy.x > -enemy.size && enemy.x < sceneWidth;
        if (visible && enemy.alive) {
            const bool hit = firing && heroRight < enemy.x + enemy.size && enemy.y - HitWindowTopMargin <= beamLineY
                && beamLineY < enemy.y + enemy.size - HitWindowBottomMargin;
            painter.drawPixmap(
                QRectF(enemy.x, enemy.y, enemy.size, enemy.size), hit ? *enemy.hitPixmap : *enemy.pixmap, QRectF());
            if (hit) {
                enemy.hitPoints -= DamagePerHitFrame;
                score += ScorePerHitFrame;
                if (enemy.hitPoints == 0) {
                    enemy.alive = false;
                    playEffect(vanishSound);
                }
            }
        }
        // An alive enemy crosses this band in exactly one frame, so it is charged once.
        if (enemy.alive && -scrollSpeed <= enemy.x && enemy.x < 0)
            health -= HealthPerEscape;
        if (enemy.x >= RestColumn)
            enemy.x -= scrollSpeed;
    }
}

// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The kinds of enemy a wave is drawn from. An enemy's picture is a square of
// its kind's size; the bigger the kind, the more hit points.
struct EnemyKind {
    int hitPoints;
    int size;
};

enum EnemyKindName { SmallEnemy, MediumEnemy, BigEnemy, EnemyKindCount };

// In the order of the kind names.
// clang-format off
constexpr EnemyKind enemyKinds[EnemyKindCount] = {
    // hitPoints  size
    {  10,         32 }, // SmallEnemy
    {  50,         64 }, // MediumEnemy
    { 100,        128 }, // BigEnemy
};
// clang-format on

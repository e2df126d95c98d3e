// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Everything that differs between the four levels.
struct LevelRow {
    const char *heroPicture;
    const char *beamPicture;
    // Null for the night-sky level, whose background is painted while it plays.
    const char *sceneryPicture;
    const char *musicFile;
    const char *fireSoundFile;
    int heroSpeed;
    int scrollSpeed;
    int enemyCount;
    int health;
    // Stretches the wave's start columns as much as the scroll speed grows, so
    // that every level lasts about as long.
    int waveFactor;
};

constexpr int FirstLevel = 1;
constexpr int FinalLevel = 4;
constexpr int LevelCount = FinalLevel - FirstLevel + 1;
// The last level the menu offers, played under a night sky that gains a star
// every frame. Its end opens the final level for a score above the threshold;
// the levels before it chain to the next one.
constexpr int NightLevel = 3;
constexpr int FinalLevelScoreThreshold = 10000;

// Levels FirstLevel to FinalLevel.
const LevelRow &levelRow(int level);

// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Everything that differs between the four levels.
struct LevelSpec {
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

// Levels 1 to 4; the menu offers the first three.
const LevelSpec &levelSpec(int level);

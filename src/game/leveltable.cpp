// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "leveltable.h"

namespace {
const LevelRow levels[] = {
    { ":/prefix/Img/Sorla.png", ":/prefix/Img/LoveBeam.png", ":/prefix/Img/SorlaScenery.png",
        "./Sfx/Sorlabelles.mp3", "./Sfx/Love.wav", 10, 4, 50, 5, 1 },
    { ":/prefix/Img/Kestra.png", ":/prefix/Img/Beam.png", ":/prefix/Img/KestraScenery.png",
        "./Sfx/Stealth.mp3", "./Sfx/Lightning.wav", 20, 8, 100, 10, 2 },
    { ":/prefix/Img/Ombrel.png", ":/prefix/Img/NightmareBeam.png", nullptr,
        "./Sfx/Moon.mp3", "./Sfx/Nightmare.wav", 40, 16, 200, 30, 4 },
    { ":/prefix/Img/Aurelle.png", ":/prefix/Img/NightmareBeam.png", ":/prefix/Img/AureleScenery.png",
        "./Sfx/Sun.mp3", "./Sfx/Daymare.wav", 40, 16, 400, 100, 4 },
};
}

const LevelRow &levelRow(int level)
{
    return levels[level - FirstLevel];
}

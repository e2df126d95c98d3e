// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scene.h"

// Every level starts with the hero's top-left corner at the scene's centre.
constexpr int HeroStartX = SceneWidth / 2;
constexpr int HeroStartY = SceneHeight / 2;
// The hero is drawn this many pixels above and below where it is steered.
constexpr double BobAmplitude = 25.0;
// Radians per bobbing tick: one full bob takes about 31 ticks, 1.26 s.
constexpr double BobPhaseStep = 0.2;

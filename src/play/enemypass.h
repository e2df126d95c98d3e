// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What one frame under the beam does to an enemy and to the score. Every
// enemy's hit points are a multiple of the damage, so they reach exactly 0.
constexpr int DamagePerHitFrame = 5;
constexpr int ScorePerHitFrame = 5;

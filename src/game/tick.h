// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Every timer of the game ticks at 25 Hz: play, fly-off, bobbing and movement.
// The game's motion is counted in ticks.
constexpr int TickMilliseconds = 40;

// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>

// The health bar's fill colour: green at full health, yellow at the threshold
// and red at none. Above the threshold red grows as health falls, below it
// green fades; each factor makes its channel reach full strength exactly at
// the threshold, so it follows from the threshold and no threshold can give a
// channel beyond full.
namespace HealthBar {
constexpr int FullChannel = 255;
constexpr int FillAlpha = 230;
constexpr double ColourThreshold = 0.5;
static_assert(0.0 < ColourThreshold && ColourThreshold < 1.0, "the threshold splits the bar");
constexpr double LowerGreenFactor = FullChannel / ColourThreshold;
constexpr double UpperRedFactor = FullChannel / (1.0 - ColourThreshold);

struct Colour {
    int red, green, blue, alpha;
};

// The full bar, which the outline's pen is centred on and the fill covers from its left.
constexpr QRect Outline(QPoint(280, 27), QPoint(679, 46));
constexpr int OutlineWidth = 2;
constexpr Colour OutlineColour { 180, 0, 0, FullChannel };

// The ratio is health over full health, above 0.
constexpr Colour fillColour(double ratio)
{
    if (ratio <= ColourThreshold)
        return { FullChannel, int(ratio * LowerGreenFactor), 0, FillAlpha };
    return { int((1.0 - ratio) * UpperRedFactor), FullChannel, 0, FillAlpha };
}

// Each fading channel is strongest at the threshold: within a channel there,
// it is within one everywhere.
constexpr bool isChannel(int value) { return 0 <= value && value <= FullChannel; }
static_assert(isChannel(int(ColourThreshold * LowerGreenFactor)), "green stays a channel value below the threshold");
static_assert(isChannel(int((1.0 - ColourThreshold) * UpperRedFactor)), "red stays a channel value above it");
}

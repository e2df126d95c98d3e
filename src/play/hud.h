// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPointF>

// The score is written in the same place and colour during play and fly-off.
namespace Hud {
inline QColor textColour()
{
    QColor colour;
    colour.setRgb(255, 220, 220, 255);
    return colour;
}
constexpr QPointF ScoreTextAt(10.0, 50.0);
constexpr QPointF GoalTextAt(800.0, 50.0);
}

// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPointF>
#include <QRect>

// The score is written in the same place and colour during play and fly-off.
namespace Hud {
constexpr int TextRed = 255;
constexpr int TextGreen = 220;
constexpr int TextBlue = 220;
inline QColor textColour()
{
    QColor colour;
    colour.setRgb(TextRed, TextGreen, TextBlue, 255);
    return colour;
}
constexpr QPointF ScoreTextAt(10.0, 50.0);
constexpr QPointF GoalTextAt(800.0, 50.0);
// Every pixel each text paints lies in its box, with the longest score and goal
// a level reaches: a screenshot is read there to tell whether the text shows.
constexpr QRect ScoreTextBox(0, 15, 300, 45);
constexpr QRect GoalTextBox(790, 15, 234, 45);
}

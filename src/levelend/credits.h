// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointF>
#include <QRect>

// The final score over the credits picture, in the score's font.
namespace Credits {
constexpr QPointF FinalScoreCaptionAt(100.0, 200.0);
constexpr QPointF FinalScoreAt(150.0, 250.0);
// Every pixel of the caption lies in this box: a screenshot is read there.
constexpr QRect FinalScoreCaptionBox(90, 170, 170, 45);
}

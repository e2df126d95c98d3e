// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

// The game's one random source. It is seeded once per window from the clock in
// whole seconds, so two games started within the same second meet the same
// waves; tests seed it to replay a game exactly.
namespace GameRandom {
void seed(quint32 value);
// A fresh non-negative draw, reduced by the caller with %.
int draw();
}

// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "gamerandom.h"

#include <QRandomGenerator>

namespace {
QRandomGenerator &generator()
{
    static QRandomGenerator instance;
    return instance;
}
}

void GameRandom::seed(quint32 value) { generator().seed(value); }

int GameRandom::draw()
{
    // Dropping the top bit keeps every draw within the non-negative int range.
    return int(generator().generate() >> 1);
}

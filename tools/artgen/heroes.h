// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The four flyers, one per level, all facing right where they fire.
#pragma once

#include <QPainter>
#include <QSize>

namespace art {

enum class Hero { Sorla, Kestra, Ombrel, Aurelle };

QSize heroSize(Hero hero);
// Paints the hero into the box (0, 0) .. heroSize(hero) of the painter's coordinates.
void paintHero(QPainter &p, Hero hero);

} // namespace art

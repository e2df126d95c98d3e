// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The level backdrops, also shown inside the menu panels.
#pragma once

#include "landscape.h"

namespace art {

enum class Scenery { Dawn, Storm, Gold };

// Paints one full scene-sized period of the backdrop at the painter's origin.
void paintScenery(QPainter &p, Scenery scenery);

} // namespace art

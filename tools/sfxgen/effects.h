// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Short game effects. Each starts sounding on its very first millisecond,
// because players fire constantly and any delay feels like input lag.
#pragma once

#include "dsp.h"

namespace sfx {

Buffer loveShot(); // level 1 weapon
Buffer lightningShot(); // level 2 weapon
Buffer nightmareShot(); // level 3 weapon
Buffer daymareShot(); // level 4 weapon
Buffer vanish(); // an enemy destroyed

} // namespace sfx

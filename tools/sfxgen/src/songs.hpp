// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The four level soundtracks, each described as data for the composer.
#pragma once

#include "composer.hpp"

namespace sfx {

Song sorlabelles(); // level 1: bright, sweet, bells
Song stealth(); // level 2: tense, driving minor
Song moon(); // level 3: dark, eerie night
Song sun(); // level 4: triumphant finale

} // namespace sfx

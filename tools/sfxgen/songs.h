// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The four level soundtracks, each described as data for the composer.
#pragma once

#include "composer.h"

namespace sfx {

extern const Song Sorlabelles; // level 1: bright, sweet, bells
extern const Song Stealth; // level 2: tense, driving minor
extern const Song Moon; // level 3: dark, eerie night
extern const Song Sun; // level 4: triumphant finale

} // namespace sfx

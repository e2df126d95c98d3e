// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scene.h"

// The menu picture shows one panel for each level the menu offers, side by
// side, with a one-column border line between two panels.
constexpr int MenuBandCount = 3;
constexpr int MenuPanelBorders[MenuBandCount - 1] = { 341, 682 };

// A press on the menu picks the level of the band it lands in, the first level
// leftmost. The bands split one column left of the first border and at the
// second, as presses have always been split: the first column of every band
// but the first.
constexpr int MenuBandStarts[MenuBandCount - 1] = { 340, 682 };
// A band's columns, counted from 0: from its first to the one after its last.
// The last band reaches the scene's right edge.
constexpr int menuBandFirstColumn(int band) { return band == 0 ? 0 : MenuBandStarts[band - 1]; }
constexpr int menuBandEndColumn(int band) { return band == MenuBandCount - 1 ? SceneWidth : MenuBandStarts[band]; }
// Presses count on the label's rows above this one. The limit is the picture's
// height counted from the label's top, although the picture sits lower.
constexpr int MenuPressRowLimit = SceneHeight;

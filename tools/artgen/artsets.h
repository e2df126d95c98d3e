// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Each writer paints one family of the game's pictures into the given folder.
#pragma once

#include <QDir>

namespace art {

bool writeHeroes(const QDir &imageDir);
bool writeEnemies(const QDir &imageDir);
bool writeBeams(const QDir &imageDir);
bool writeSceneries(const QDir &imageDir);
bool writeScreens(const QDir &imageDir);
bool writeEmblems(const QDir &imageDir, const QDir &iconDir);

} // namespace art

// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The four screens the window shows. No field holds the screen: the level,
// the credits flag and the fly-off timer mark it (MainWindow::screen()).
enum class Screen { Menu, Play, LevelEnd, Credits };
constexpr Screen Screens[] = { Screen::Menu, Screen::Play, Screen::LevelEnd, Screen::Credits };

// "menu", "play", "level end" or "credits".
const char *screenName(Screen screen);

// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen.h"
#include "mainwindow.h"

// The menu is the only screen without a level; the credits keep the level they
// ended; the fly-off is the only screen whose frames the final timer paints.
Screen MainWindow::screen() const
{
    if (level == 0)
        return Screen::Menu;
    if (creditsShown)
        return Screen::Credits;
    if (finalTimer.isActive())
        return Screen::LevelEnd;
    return Screen::Play;
}

const char *screenName(Screen screen)
{
    switch (screen) {
    case Screen::Menu:
        return "menu";
    case Screen::Play:
        return "play";
    case Screen::LevelEnd:
        return "level end";
    case Screen::Credits:
        return "credits";
    }
    return "";
}

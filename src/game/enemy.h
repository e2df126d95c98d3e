// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QPixmap;

// One member of a level's wave. The pictures are the window's shared enemy
// pictures; a record never owns them.
struct Enemy {
    QPixmap *pixmap;
    QPixmap *hitPixmap;
    bool alive;
    int x;
    int y;
    int hitPoints;
    int size;
};

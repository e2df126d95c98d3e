// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "imagelabel.h"

#include "leveltable.h"
#include "menubands.h"

#include <QMouseEvent>

namespace {
static_assert(MenuBandCount == NightLevel - FirstLevel + 1, "one band for each level the menu offers");

int levelOfBandAt(int column)
{
    int level = FirstLevel;
    for (const int bandStart : MenuBandStarts) {
        if (column >= bandStart)
            ++level;
    }
    return level;
}
}

ImageLabel::ImageLabel(QWidget *parent)
    : QLabel(parent)
{
    connect(this, SIGNAL(pressed(int)), parent->parent(), SLOT(startGame(int)));
}

void ImageLabel::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->pos();
    if (at.y() <= 0 || at.y() >= MenuPressRowLimit || at.x() <= 0)
        return;
    Q_EMIT pressed(levelOfBandAt(at.x()));
}

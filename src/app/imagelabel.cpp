// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "imagelabel.h"

#include <QMouseEvent>

namespace {
// The bands split a little left of the panel borders at 341 and 682 of the menu
// picture; the row limit stays 640 although the picture sits 9 rows lower.
constexpr int HardBandStart = 340;
constexpr int NightmareBandStart = 682;
constexpr int PressRowLimit = 640;
}

ImageLabel::ImageLabel(QWidget *parent)
    : QLabel(parent)
{
    connect(this, SIGNAL(pressed(int)), parent->parent(), SLOT(startGame(int)));
}

void ImageLabel::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->pos();
    if (at.y() <= 0 || at.y() >= PressRowLimit || at.x() <= 0)
        return;
    if (at.x() < HardBandStart)
        emit pressed(1);
    else if (at.x() < NightmareBandStart)
        emit pressed(2);
    else
        emit pressed(3);
}

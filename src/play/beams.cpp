// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow.h"

#include <QLine>

namespace {
// The level-1 beam is a row of pictures starting a little inside the hero.
constexpr int LoveBeamOverlap = 4;
constexpr int LoveBeamRise = 18;
constexpr int LoveBeamWidth = 30;
constexpr int LoveBeamHeight = 10;
// The line beams start this far right of the hero and end at the scene's last column.
constexpr int LineBeamGap = 4;
constexpr int LineBeamPictureSide = 32;
constexpr int MaxGroupsPerBeam = 6;
constexpr int MaxRowsPerGroup = 2;

struct LineGroup {
    int red, green, blue, alpha;
    int rowCount;
    int rows[MaxRowsPerGroup];
};

// Rows are offsets from the hero's bottom edge (level 2) or top edge (levels 3, 4);
// the picture is drawn over the lines at the given offset from the hero's right edge.
struct LineBeamStyle {
    bool fromBottom;
    int groupCount;
    LineGroup groups[MaxGroupsPerBeam];
    int pictureDx;
    int pictureDy;
};

const LineBeamStyle lightningStyle = {
    true, 6,
    { { 255, 0, 0, 255, 1, { -5 } },
        { 255, 128, 0, 255, 1, { -4 } },
        { 255, 255, 0, 255, 1, { -3 } },
        { 0, 255, 0, 255, 1, { -2 } },
        { 0, 0, 255, 255, 1, { -1 } },
        { 128, 0, 255, 255, 1, { 0 } } },
    -4, -18
};

const LineBeamStyle nightmareStyle = {
    false, 4,
    { { 255, 255, 255, 100, 2, { -3, 3 } },
        { 255, 255, 255, 150, 2, { -2, 2 } },
        { 200, 200, 255, 255, 2, { -1, 1 } },
        { 100, 100, 255, 255, 1, { 0 } } },
    -10, -16
};

const LineBeamStyle daymareStyle = {
    false, 4,
    { { 255, 255, 0, 100, 2, { -3, 3 } },
        { 255, 255, 0, 255, 2, { -2, 2 } },
        { 255, 255, 128, 255, 2, { -1, 1 } },
        { 255, 255, 255, 255, 1, { 0 } } },
    -10, -16
};

const LineBeamStyle *lineBeamStyleOf(int level)
{
    switch (level) {
    case 2:
        return &lightningStyle;
    case 3:
        return &nightmareStyle;
    default:
        return &daymareStyle;
    }
}
}

void MainWindow::drawBeam()
{
    if (level == 1)
        drawLoveBeam(painter, *beamPixmap);
    else if (level == 2)
        drawLightningBeam(pen, painter, *beamPixmap);
    else if (level == 3)
        drawNightmareBeam(pen, painter, *beamPixmap);
    else
        drawDaymareBeam(pen, painter, *beamPixmap);
}

void MainWindow::drawLoveBeam(QPainter &painter, const QPixmap &beam)
{
    const int right = heroDrawX + heroWidth;
    const int bottom = heroDrawY + heroHeight;
    const int step = beam.width();
    // Truncation toward zero lets one picture start just past the scene edge.
    const int lastCopy = step > 0 ? (sceneWidth - right) / step : -1;
    for (int i = 0; i <= lastCopy; ++i) {
        painter.drawPixmap(QRectF(right - LoveBeamOverlap + i * step, bottom - LoveBeamRise,
                               LoveBeamWidth, LoveBeamHeight),
            beam, QRectF());
    }
}

void MainWindow::drawLightningBeam(QPen &pen, QPainter &painter, const QPixmap &beam)
{
    drawLineBeam(pen, painter, beam, 2);
}

void MainWindow::drawNightmareBeam(QPen &pen, QPainter &painter, const QPixmap &beam)
{
    drawLineBeam(pen, painter, beam, 3);
}

void MainWindow::drawDaymareBeam(QPen &pen, QPainter &painter, const QPixmap &beam)
{
    drawLineBeam(pen, painter, beam, 4);
}

void MainWindow::drawLineBeam(QPen &pen, QPainter &painter, const QPixmap &beam, int beamLevel)
{
    const LineBeamStyle &style = *lineBeamStyleOf(beamLevel);
    const int right = heroDrawX + heroWidth;
    const int base = heroDrawY + (style.fromBottom ? heroHeight : 0);
    for (int g = 0; g < style.groupCount; ++g) {
        const LineGroup &group = style.groups[g];
        QColor colour;
        colour.setRgb(group.red, group.green, group.blue, group.alpha);
        pen.setColor(colour);
        painter.setPen(pen);
        for (int r = 0; r < group.rowCount; ++r) {
            const int y = base + group.rows[r];
            const QLine line(right + LineBeamGap, y, sceneWidth - 1, y);
            painter.drawLines(&line, 1);
        }
    }
    painter.drawPixmap(QRectF(right + style.pictureDx, base + style.pictureDy,
                           LineBeamPictureSide, LineBeamPictureSide),
        beam, QRectF());
}

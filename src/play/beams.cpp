// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "leveltable.h"
#include "mainwindow.h"

#include <QLine>

namespace {
// The widths for which a filled rectangle is known to cover what a line of
// the pen covers, pixel for pixel: the one the window starts with and the
// health bar's, which every later frame inherits.
constexpr int NarrowestExactPen = 1;
constexpr int WidestExactPen = 2;

// Filling is far cheaper than stroking; it is taken only where it paints the
// same pixels in the same colour: a solid, square-capped, aliased pen of an
// exact width, in device pixels.
bool fillsAsTheStroke(const QPen &pen, const QPainter &painter)
{
    return pen.style() == Qt::SolidLine && pen.capStyle() == Qt::SquareCap && pen.width() >= NarrowestExactPen
        && pen.width() <= WidestExactPen && !painter.testRenderHint(QPainter::Antialiasing)
        && painter.transform().isIdentity();
}

// A horizontal line of such a pen covers its own row, and for two pixels the
// row above too, from one pixel before its start (two pixels) to its end.
QRect strokeCover(const QLine &line, int penWidth)
{
    const int before = penWidth / 2;
    return QRect(QPoint(line.x1() - before, line.y1() - before),
        QPoint(line.x2() + (penWidth - 1) / 2, line.y1() - before + penWidth - 1));
}
}

void MainWindow::drawBeam()
{
    switch (levelRow(level).beam) {
    case Beam::Love:
        drawLoveBeam(painter, *beamPixmap);
        return;
    case Beam::Lightning:
        drawLightningBeam(pen, painter, *beamPixmap);
        return;
    case Beam::Nightmare:
        drawNightmareBeam(pen, painter, *beamPixmap);
        return;
    case Beam::Daymare:
        drawDaymareBeam(pen, painter, *beamPixmap);
        return;
    }
}

int MainWindow::beamEdgeRow(const BeamStyle &style) const
{
    return heroDrawY + (style.edge == BeamEdge::Bottom ? heroHeight : 0);
}

void MainWindow::drawLoveBeam(QPainter &painter, const QPixmap &beam)
{
    const BeamStyle &style = beamStyle(Beam::Love);
    const BeamPicture &place = style.picture;
    const int right = heroDrawX + heroWidth;
    const int top = beamEdgeRow(style) + place.dy;
    const int step = beam.width();
    // Truncation toward zero lets one picture start just past the scene edge.
    const int lastCopy = step > 0 ? (sceneWidth - right) / step : -1;
    for (int i = 0; i <= lastCopy; ++i)
        painter.drawPixmap(QRectF(right + place.dx + i * step, top, place.width, place.height), beam, QRectF());
}

void MainWindow::drawLightningBeam(QPen &pen, QPainter &painter, const QPixmap &beam)
{
    drawLineBeam(pen, painter, beam, beamStyle(Beam::Lightning));
}

void MainWindow::drawNightmareBeam(QPen &pen, QPainter &painter, const QPixmap &beam)
{
    drawLineBeam(pen, painter, beam, beamStyle(Beam::Nightmare));
}

void MainWindow::drawDaymareBeam(QPen &pen, QPainter &painter, const QPixmap &beam)
{
    drawLineBeam(pen, painter, beam, beamStyle(Beam::Daymare));
}

void MainWindow::drawLineBeam(QPen &pen, QPainter &painter, const QPixmap &beam, const BeamStyle &style)
{
    const int right = heroDrawX + heroWidth;
    const int base = beamEdgeRow(style);
    const int lineStart = right + LineBeamGap;
    const int lastColumn = sceneWidth - 1;
    // With the hero's nose past the last column a line would run backwards and
    // leave a stub there; the pen still takes every colour, as the texts drawn
    // after the beam inherit the last one.
    const bool linesOnScene = lineStart <= lastColumn;
    const bool asFill = fillsAsTheStroke(pen, painter);
    for (int g = 0; g < style.lineGroupCount; ++g) {
        const BeamLineGroup &group = style.lineGroups[g];
        QColor colour;
        colour.setRgb(group.red, group.green, group.blue, group.alpha);
        pen.setColor(colour);
        painter.setPen(pen);
        for (int r = 0; r < group.rowCount && linesOnScene; ++r) {
            const int y = base + group.rows[r];
            const QLine line(lineStart, y, lastColumn, y);
            if (asFill)
                painter.fillRect(strokeCover(line, pen.width()), colour);
            else
                painter.drawLines(&line, 1);
        }
    }
    const BeamPicture &place = style.picture;
    painter.drawPixmap(QRectF(right + place.dx, base + place.dy, place.width, place.height), beam, QRectF());
}

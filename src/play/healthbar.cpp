// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "healthbar.h"
#include "leveltable.h"
#include "mainwindow.h"

namespace {
QColor outlineColour()
{
    QColor colour;
    colour.setRgb(HealthBar::OutlineColour.red, HealthBar::OutlineColour.green, HealthBar::OutlineColour.blue,
        HealthBar::OutlineColour.alpha);
    return colour;
}

// The outline as four opaque filled bands covering the pixels that a 2 px
// stroke of the rectangle covers, without the stroker's cost. That stroke
// reaches one pixel past the rectangle on every side, but leaves out the two
// outer corners on the left.
void paintOutline(QPainter &painter, const QColor &colour)
{
    const int reach = HealthBar::OutlineWidth / 2;
    const QRect outer = HealthBar::Outline.adjusted(-reach, -reach, reach, reach);
    const int band = HealthBar::OutlineWidth;
    const QRect bands[] = {
        QRect(outer.left() + 1, outer.top(), outer.width() - 1, band),
        QRect(outer.left() + 1, outer.bottom() - band + 1, outer.width() - 1, band),
        QRect(outer.left(), outer.top() + 1, band, outer.height() - 2),
        QRect(outer.right() - band + 1, outer.top() + band, band, outer.height() - 2 * band),
    };
    for (const QRect &rect : bands)
        painter.fillRect(rect, colour);
}

QColor fillColour(float healthRatio)
{
    // The products are taken from the single-precision ratio so that its last
    // bit decides the colour step, as the bar has always shown it.
    const HealthBar::Colour fill = HealthBar::fillColour(healthRatio);
    QColor colour;
    colour.setRgb(fill.red, fill.green, fill.blue, fill.alpha);
    return colour;
}
}

void MainWindow::drawHealthBar(QPen &pen, QPainter &painter)
{
    QBrush fill(QColor(0, 0, 0, 0), Qt::SolidPattern);
    pen.setColor(outlineColour());
    pen.setWidth(HealthBar::OutlineWidth);
    const float fullHealth = float(levelRow(level).health);
    const float healthRatio = float(health) / fullHealth;
    if (healthRatio > 0)
        fill.setColor(fillColour(healthRatio));

    paintOutline(painter, pen.color());

    const int fillWidth = int(double(healthRatio) * HealthBar::Outline.width());
    const QRect fillRect(HealthBar::Outline.topLeft(), QSize(fillWidth, HealthBar::Outline.height()));
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRects(&fillRect, 1);
}

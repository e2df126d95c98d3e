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

    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRects(&HealthBar::Outline, 1);

    const int fillWidth = int(double(healthRatio) * HealthBar::Outline.width());
    const QRect fillRect(HealthBar::Outline.topLeft(), QSize(fillWidth, HealthBar::Outline.height()));
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRects(&fillRect, 1);
}

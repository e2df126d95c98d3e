// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "healthbar.h"
#include "leveltable.h"
#include "mainwindow.h"

namespace {
const QRect HealthBarOutline(QPoint(280, 27), QPoint(679, 46));
constexpr int HealthBarOutlineWidth = 2;

QColor outlineColour()
{
    QColor colour;
    colour.setRgb(180, 0, 0, 255);
    return colour;
}

QColor fillColour(float healthRatio)
{
    // The products are taken from the single-precision ratio so that its last
    // bit decides the colour step, as the bar has always shown it.
    const HealthBar::FillColour fill = HealthBar::fillColour(healthRatio);
    QColor colour;
    colour.setRgb(fill.red, fill.green, fill.blue, fill.alpha);
    return colour;
}
}

void MainWindow::drawHealthBar(QPen &pen, QPainter &painter)
{
    QBrush fill(QColor(0, 0, 0, 0), Qt::SolidPattern);
    pen.setColor(outlineColour());
    pen.setWidth(HealthBarOutlineWidth);
    const float fullHealth = float(levelRow(level).health);
    const float healthRatio = float(health) / fullHealth;
    if (healthRatio > 0)
        fill.setColor(fillColour(healthRatio));

    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRects(&HealthBarOutline, 1);

    const int fillWidth = int(double(healthRatio) * HealthBarOutline.width());
    const QRect fillRect(HealthBarOutline.topLeft(), QSize(fillWidth, HealthBarOutline.height()));
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRects(&fillRect, 1);
}

// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Shared painting helpers, so every picture of the game has the same soft, glowing look.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <QString>

#include <functional>

namespace art {

using PaintFn = std::function<void(QPainter &)>;

// Small sprites are painted larger and scaled down: thin strokes stay crisp yet smooth.
constexpr int kSupersample = 4;

QImage transparentCanvas(const QSize &size);
QImage opaqueCanvas(const QSize &size);
bool saveTransparent(const QImage &image, const QString &path);
bool saveOpaque(const QImage &image, const QString &path);
QImage renderSmooth(const QSize &size, const PaintFn &paint);

// The sceneries scroll as two copies side by side, so every layer is painted
// three times, one period apart, and anything crossing an edge reappears on the other.
void paintWrapped(QPainter &p, int period, const PaintFn &paint);

QColor mix(const QColor &a, const QColor &b, qreal t);
QColor faded(const QColor &colour, int alpha);
qreal uniform(QRandomGenerator &rng, qreal low, qreal high);

void softGlow(QPainter &p, const QPointF &centre, qreal rx, qreal ry, const QColor &colour);
void glowStroke(QPainter &p, const QPainterPath &path, const QColor &glow, const QColor &core, qreal width);
void sparkle(QPainter &p, const QPointF &centre, qreal radius, const QColor &colour);
QPainterPath heartPath(const QPointF &centre, qreal width);

QImage alphaCapped(const QImage &image, int maxAlpha);
QImage paled(const QImage &image, qreal amount);

bool loadDisplayFont(const QString &fontFile);
QFont displayFont(qreal pixelSize);
QPainterPath centredText(const QString &text, const QFont &font, const QPointF &centre);
void paintGlowingText(QPainter &p, const QPainterPath &text, const QBrush &fill, const QColor &outline,
    const QColor &glow, qreal glowWidth);

} // namespace art

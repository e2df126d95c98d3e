// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Building blocks for skies and horizons that repeat every scene width.
#pragma once

#include "paintkit.h"
#include "scene.h"

#include <QGradientStops>

#include <vector>

namespace art {

// One sine term whose order is a whole number of waves per scene width, so it tiles.
struct Harmonic {
    int order;
    qreal amplitude;
    qreal phase;
};

using Profile = std::function<qreal(qreal)>;

// Soft rolling ground: a sum of sines.
Profile rollingProfile(qreal base, const std::vector<Harmonic> &waves);
// Peaks: |sin| terms give sharp summits, extra sines roughen the slopes.
Profile jaggedProfile(qreal base, const std::vector<Harmonic> &peaks, const std::vector<Harmonic> &roughness);

QPainterPath ridgeFill(const Profile &profile, qreal bottom);
QPainterPath ridgeLine(const Profile &profile);
void paintRidge(
    QPainter &p, const Profile &profile, const QColor &top, const QColor &bottom, const QColor &rim, qreal rimWidth);

void fillSky(QPainter &p, const QRectF &area, const QGradientStops &stops);
void paintCloud(QPainter &p, const QPointF &base, qreal width, const QColor &top, const QColor &bottom, quint32 seed);
// A row of clouds across the scene, cut into `divisions` equal slots: cloud i
// floats somewhere along slot i, its base somewhere in `height`.
struct CloudRow {
    int count;
    qreal divisions;
    Span along; // in slot widths from the slot's left edge
    Span height;
    Span width;
};
void paintCloudRow(QPainter &p, QRandomGenerator &rng, const CloudRow &row, const QColor &top, const QColor &bottom);
void paintStars(QPainter &p, const QRectF &area, int count, quint32 seed, const QColor &colour, qreal maxRadius);
QPainterPath boltPath(const QPointF &from, const QPointF &to, int segments, qreal jitter, QRandomGenerator &rng);
void paintFlower(QPainter &p, const QPointF &centre, qreal radius, const QColor &petal, const QColor &heart);

} // namespace art

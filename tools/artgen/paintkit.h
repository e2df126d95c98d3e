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
constexpr int Supersample = 4;

QImage transparentCanvas(const QSize &size);
QImage opaqueCanvas(const QSize &size);
// Straight (not premultiplied) alpha, the same on every CPU.
QImage straightAlpha(const QImage &image);
bool saveTransparent(const QImage &image, const QString &path);
bool saveOpaque(const QImage &image, const QString &path);
QImage renderSmooth(const QSize &size, const PaintFn &paint);

// The sceneries scroll as two copies side by side, so every layer is painted
// three times, one period apart, and anything crossing an edge reappears on the other.
void paintWrapped(QPainter &p, int period, const PaintFn &paint);

QColor mix(const QColor &a, const QColor &b, qreal t);
QColor faded(const QColor &colour, int alpha);
qreal uniform(QRandomGenerator &rng, qreal low, qreal high);

// Every draw from a generator is a statement of its own, or one of the helpers
// that draw in a fixed order: C++ leaves the order of a call's arguments open,
// compilers take them differently, and every cloud, star and feather would move.
// The assets tests check the rule and compare Clang's pictures with GCC's.
struct Span {
    qreal low;
    qreal high;
};
// A point drawn from two spans, its y before its x: the order in which the
// pictures were first made.
QPointF drawnPoint(QRandomGenerator &rng, const Span &x, const Span &y);

void softGlow(QPainter &p, const QPointF &centre, qreal rx, qreal ry, const QColor &colour);
void glowStroke(QPainter &p, const QPainterPath &path, const QColor &glow, const QColor &core, qreal width);
void sparkle(QPainter &p, const QPointF &centre, qreal radius, const QColor &colour);
QPainterPath heartPath(const QPointF &centre, qreal width);

// How a feather or a blade of light is cut. Its two edges run from the root to
// the tip as quadratic curves, bowed across by the feather's side vector.
struct FeatherCut {
    qreal rootSpread; // half the root's width, in sides: 0 grows from a point
    qreal outerBowAt; // where the outer edge bows out by one side, as a share of the length
    qreal innerBowAt;
    qreal innerBow; // in sides: -1 mirrors the outer edge
};
// A hero's plume: a symmetric feather with a blunt root.
constexpr FeatherCut PlumeCut { 0.4, 0.55, 0.55, -1.0 };
// The emblem's wing: curved blades that grow from one point.
constexpr FeatherCut BladeCut { 0.0, 0.5, 0.6, 0.15 };
QPainterPath featherPath(const QPointF &root, const QPointF &tip, const QPointF &side, const FeatherCut &cut);
// The side of a feather `halfWidth` wide, to the left of the way from root to tip.
QPointF featherSide(const QPointF &root, const QPointF &tip, qreal halfWidth);

// An eye, painted from the back: the white (skipped when its radii are empty)
// with its rim, the iris, the pupil in the iris's centre (skipped when empty)
// and a round glint. The pen is left off.
struct Eye {
    QPointF centre;
    QSizeF whiteRadii;
    QBrush white;
    QPen rim;
    QPointF irisCentre;
    QSizeF irisRadii;
    QBrush iris;
    QSizeF pupilRadii;
    QBrush pupil;
    QPointF glintCentre;
    qreal glintRadius;
    QBrush glint;
};
void paintEye(QPainter &p, const Eye &eye);

QImage alphaCapped(const QImage &image, int maxAlpha);
QImage paled(const QImage &image, qreal amount);

bool loadDisplayFont(const QString &fontFile);
QFont displayFont(qreal pixelSize);
QPainterPath centredText(const QString &text, const QFont &font, const QPointF &centre);
void paintGlowingText(QPainter &p, const QPainterPath &text, const QBrush &fill, const QColor &outline,
    const QColor &glow, qreal glowWidth);

} // namespace art

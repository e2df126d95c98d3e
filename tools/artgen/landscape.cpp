// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "landscape.h"

#include <QLinearGradient>

#include <cmath>

namespace art {

namespace {
    // Horizontal distance between samples of a profile. Sampling starts at 0, so the last point
    // meets the right edge only when SceneWidth is a whole number of these steps.
    constexpr qreal RidgeStep = 2.0;
    constexpr int CloudPuffs = 9;
    constexpr qreal CloudPuffMin = 0.12;
    constexpr qreal CloudPuffMax = 0.24;
    constexpr qreal CloudHeightRatio = 0.2;
    constexpr qreal CloudHighlightShrink = 0.72;
    constexpr int CloudHighlightAlpha = 70;
    constexpr qreal StarGlowScale = 3.0;
    constexpr int StarGlowAlpha = 60;
    constexpr int FlowerPetals = 5;
    constexpr qreal FlowerPetalRatio = 0.55;
    constexpr qreal FlowerHeartRatio = 0.38;

    // Both branches repeat after SceneWidth as long as the order is whole. The sharp one uses half
    // the angle because |sin| already repeats every pi; each of its terms runs from 0 to the
    // amplitude, with a pointed summit where the sine crosses zero. With order 3 and phase 0 the
    // summits stand at 0, 1/3, 2/3 and the full width.
    qreal sineSum(qreal x, const std::vector<Harmonic> &waves, bool sharp)
    {
        qreal sum = 0;
        for (const Harmonic &wave : waves) {
            if (sharp)
                sum += wave.amplitude * (1.0 - std::fabs(std::sin(M_PI * wave.order * x / SceneWidth + wave.phase)));
            else
                sum += wave.amplitude * std::sin(2 * M_PI * wave.order * x / SceneWidth + wave.phase);
        }
        return sum;
    }
} // namespace

// The lambda holds its own copies of the base and the waves, so the profile may outlive the
// caller's vector.
Profile rollingProfile(qreal base, const std::vector<Harmonic> &waves)
{
    return [base, waves](qreal x) { return base + sineSum(x, waves, false); };
}

// The peaks are subtracted because y grows downwards: before roughening, base is the lowest level
// the ground sinks to, and summits rise above it by at most the sum of the peak amplitudes.
Profile jaggedProfile(qreal base, const std::vector<Harmonic> &peaks, const std::vector<Harmonic> &roughness)
{
    return [base, peaks, roughness](qreal x) { return base - sineSum(x, peaks, true) + sineSum(x, roughness, false); };
}

QPainterPath ridgeLine(const Profile &profile)
{
    QPainterPath line;
    line.moveTo(0, profile(0));
    for (qreal x = RidgeStep; x <= SceneWidth; x += RidgeStep)
        line.lineTo(x, profile(x));
    return line;
}

// Closes the open ridge line through the two bottom corners. It relies on ridgeLine running from
// left to right; the other way round the outline would cross itself.
QPainterPath ridgeFill(const Profile &profile, qreal bottom)
{
    QPainterPath area = ridgeLine(profile);
    area.lineTo(SceneWidth, bottom);
    area.lineTo(0, bottom);
    area.closeSubpath();
    return area;
}

void paintRidge(
    QPainter &p, const Profile &profile, const QColor &top, const QColor &bottom, const QColor &rim, qreal rimWidth)
{
    // The smallest y is the highest summit. Starting the gradient there spends the full range from
    // top to bottom colour on the visible ground instead of on the sky above it.
    qreal highest = SceneHeight;
    for (qreal x = 0; x <= SceneWidth; x += RidgeStep)
        highest = std::min(highest, profile(x));
    QLinearGradient shade(0, highest, 0, SceneHeight);
    shade.setColorAt(0, top);
    shade.setColorAt(1, bottom);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(shade);
    p.drawPath(ridgeFill(profile, SceneHeight));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(rim, rimWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The rim strokes the open line, not the filled area, or it would also run down the scene's
    // sides and along its bottom.
    p.drawPath(ridgeLine(profile));
    p.restore();
}

void fillSky(QPainter &p, const QRectF &area, const QGradientStops &stops)
{
    QLinearGradient sky(area.topLeft(), area.bottomLeft());
    sky.setStops(stops);
    p.fillRect(area, sky);
}

void paintCloud(QPainter &p, const QPointF &base, qreal width, const QColor &top, const QColor &bottom, quint32 seed)
{
    // The cloud's shape depends on its seed and width alone, so the same seed paints the same
    // puffs wherever the cloud floats.
    QRandomGenerator rng(seed);
    QPainterPath body;
    QPainterPath highlight;
    // The puffs overlap each other and the rounded bar below them. Under the default odd-even rule
    // those overlaps would become holes.
    body.setFillRule(Qt::WindingFill);
    highlight.setFillRule(Qt::WindingFill);
    const qreal height = width * CloudHeightRatio;
    body.addRoundedRect(QRectF(base.x() - width / 2, base.y() - height, width, height), height / 2, height / 2);
    for (int i = 0; i < CloudPuffs; ++i) {
        const qreal along = uniform(rng, -0.36, 0.36);
        // Puffs shrink towards the ends: at 0.36 from the middle the radius is multiplied by 0.64.
        // The place must be drawn first, both because the radius needs it and to keep the sequence
        // of draws.
        const qreal radius = width * uniform(rng, CloudPuffMin, CloudPuffMax) * (1.0 - std::fabs(along));
        // The offsets keep the underside flat. A puff's lowest point lies 0.12 widths minus half
        // its radius above the base, and the largest radius is 0.24 widths, so no puff hangs
        // below. For a width of 200 that puff has radius 48 and its centre 48 above the base.
        const QPointF centre(base.x() + along * width, base.y() - height * 0.6 - radius * 0.5);
        body.addEllipse(centre, radius, radius);
        const qreal inner = radius * CloudHighlightShrink;
        // Moved up and to the left, as if lit from there. The shift is about 0.25 radii and the
        // inner radius 0.72, so each highlight stays within its own puff.
        highlight.addEllipse(centre + QPointF(-radius * 0.12, -radius * 0.22), inner, inner);
    }
    const QRectF box = body.boundingRect();
    QLinearGradient shade(box.topLeft(), box.bottomLeft());
    shade.setColorAt(0, top);
    shade.setColorAt(1, bottom);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(shade);
    p.drawPath(body);
    // Intersecting, rather than replacing, keeps a clip the caller has set in force.
    p.setClipPath(body, Qt::IntersectClip);
    QLinearGradient shine(box.topLeft(), box.bottomLeft());
    shine.setColorAt(0, faded(Qt::white, CloudHighlightAlpha));
    shine.setColorAt(0.7, faded(Qt::white, 0));
    p.setBrush(shine);
    p.drawPath(highlight);
    p.restore();
}

// Each cloud's height, place, puffs and width are drawn in the order in which
// the pictures were first made.
void paintCloudRow(QPainter &p, QRandomGenerator &rng, const CloudRow &row, const QColor &top, const QColor &bottom)
{
    for (int i = 0; i < row.count; ++i) {
        const qreal y = uniform(rng, row.height.low, row.height.high);
        // With 4 divisions, cloud 1 drawn at 0.5 along its slot lands at 1.5 / 4, or 0.375 of the
        // scene width.
        const qreal x = (i + uniform(rng, row.along.low, row.along.high)) * SceneWidth / row.divisions;
        // The cloud gets a seed of its own, so changing how many draws paintCloud makes doesn't
        // shift the clouds that follow in the row.
        const quint32 puffs = rng.generate();
        const qreal width = uniform(rng, row.width.low, row.width.high);
        paintCloud(p, QPointF(x, y), width, top, bottom, puffs);
    }
}

void paintStars(QPainter &p, const QRectF &area, int count, quint32 seed, const QColor &colour, qreal maxRadius)
{
    QRandomGenerator rng(seed);
    p.save();
    p.setPen(Qt::NoPen);
    for (int i = 0; i < count; ++i) {
        const QPointF at = drawnPoint(rng, { area.left(), area.right() }, { area.top(), area.bottom() });
        const qreal radius = maxRadius * uniform(rng, 0.3, 1.0);
        const int alpha = qRound(colour.alpha() * uniform(rng, 0.35, 1.0));
        // Dimmer stars get dimmer halos. The product comes before the integer division: alpha 128
        // gives 60 * 128 / 255 = 30, whereas dividing first would give 0.
        softGlow(p, at, radius * StarGlowScale, radius * StarGlowScale, faded(colour, StarGlowAlpha * alpha / 255));
        p.setBrush(faded(colour, alpha));
        p.drawEllipse(at, radius, radius);
    }
    p.restore();
}

QPainterPath boltPath(const QPointF &from, const QPointF &to, int segments, qreal jitter, QRandomGenerator &rng)
{
    QPainterPath bolt(from);
    // Only the inner joints are displaced; both ends stay exact. With 4 segments they sit at 0.25,
    // 0.5 and 0.75 of the way, and with 1 the bolt is a plain straight line.
    for (int i = 1; i < segments; ++i) {
        const qreal t = qreal(i) / segments;
        const QPointF straight = from + (to - from) * t;
        // Drawn before dx, and the order must stay, as the generator belongs to the caller and
        // later draws depend on it too.
        const qreal dy = uniform(rng, -jitter, jitter) * 0.3;
        const qreal dx = uniform(rng, -jitter, jitter);
        bolt.lineTo(straight + QPointF(dx, dy));
    }
    bolt.lineTo(to);
    return bolt;
}

void paintFlower(QPainter &p, const QPointF &centre, qreal radius, const QColor &petal, const QColor &heart)
{
    p.save();
    p.setPen(Qt::NoPen);
    const qreal petalRadius = radius * FlowerPetalRatio;
    for (int i = 0; i < FlowerPetals; ++i) {
        // The quarter turn back makes the first petal point straight up.
        const qreal angle = 2 * M_PI * i / FlowerPetals - M_PI / 2;
        // The ring of petal centres is set so that a petal pointing sideways would end exactly at
        // the radius: for radius 20 the petals are 11 wide from their centre and the ring is 9.
        // The vertical squeeze tilts the flower away from the viewer.
        const QPointF at = centre + QPointF(std::cos(angle), std::sin(angle) * 0.7) * (radius - petalRadius);
        QRadialGradient shade(at, petalRadius);
        shade.setColorAt(0, mix(petal, Qt::white, 0.45));
        shade.setColorAt(1, petal);
        p.setBrush(shade);
        p.drawEllipse(at, petalRadius, petalRadius * 0.8);
    }
    // Painted last to cover the place where the petals meet.
    p.setBrush(heart);
    p.drawEllipse(centre, radius * FlowerHeartRatio, radius * FlowerHeartRatio * 0.8);
    p.restore();
}

} // namespace art

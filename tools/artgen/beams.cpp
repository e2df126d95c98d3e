// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Shots are see-through light: the scenery and the game's own beam lines show through them.
#include "artsets.h"
#include "paintkit.h"

#include <QLinearGradient>
#include <QRadialGradient>

#include <cmath>

namespace art {

namespace {
    // Never fully opaque, so every shot keeps a little of the sky behind it.
    constexpr int BeamMaxAlpha = 235;

    // Love pulse: a band that repeats every picture width, with one heart per copy.
    constexpr QSize LoveSize(30, 10);
    const QColor LoveHaze(255, 120, 190);
    const QColor LoveBand(255, 196, 226);
    const QColor LoveHeart(255, 60, 140);
    const QColor LoveHeartLight(255, 214, 236);
    const QColor LoveCore(255, 248, 252);
    // The haze is densest in the middle and thins towards both edges: alpha 18 at the top and
    // bottom, 90 at 30% and 70% of the height, 210 on the centre line.
    constexpr int LoveEdgeAlpha = 18;
    constexpr int LoveShoulderAlpha = 90;
    constexpr int LoveBandAlpha = 210;
    constexpr qreal LoveHeartWidth = 10.5;

    // Storm muzzle flash: a white-hot core with forked arcs.
    constexpr QSize FlashSize(32, 32);
    const QPointF FlashCentre(16, 16);
    const QColor FlashHaze(80, 170, 255, 120);
    const QColor FlashGlow(120, 220, 255, 230);
    const QColor FlashCore(255, 255, 255);
    const QColor FlashWarm(255, 250, 170, 230);
    constexpr int FlashArcs = 8;
    constexpr int FlashArcSegments = 4;
    // A fixed seed gives the same arcs on every run, so the picture changes only when the painting
    // code does.
    constexpr quint32 FlashSeed = 0x666cu;

    // Night orb: a violet flare that still reads when shrunk to a third.
    constexpr QSize OrbSize(100, 100);
    const QPointF OrbCentre(50, 50);
    const QColor OrbHaze(120, 60, 255, 170);
    const QColor OrbRing(230, 120, 255, 220);
    const QColor OrbCore(255, 255, 255);
    const QColor OrbInner(255, 170, 240);
    const QColor OrbOuter(150, 70, 255);
    const QColor OrbRay(240, 220, 255, 220);

    // The band and the centre line run the full width and vary only with height, so the left edge
    // of one copy meets the right edge of the next without a seam. Anything that varies along x,
    // like the heart, has to stay clear of both sides.
    QImage paintLovePulse()
    {
        return renderSmooth(LoveSize, [](QPainter &p) {
            const qreal w = LoveSize.width();
            const qreal h = LoveSize.height();
            QLinearGradient band(0, 0, 0, h);
            band.setColorAt(0, faded(LoveHaze, LoveEdgeAlpha));
            band.setColorAt(0.3, faded(LoveHaze, LoveShoulderAlpha));
            band.setColorAt(0.5, faded(LoveBand, LoveBandAlpha));
            band.setColorAt(0.7, faded(LoveHaze, LoveShoulderAlpha));
            band.setColorAt(1, faded(LoveHaze, LoveEdgeAlpha));
            p.fillRect(QRectF(0, 0, w, h), band);
            // A strip 0.8 units thick centred on the band: with a height of 10 it covers y 4.6 to
            // 5.4.
            p.fillRect(QRectF(0, h / 2 - 0.4, w, 0.8), faded(LoveCore, BeamMaxAlpha));

            const QPointF heartCentre(w / 2, h / 2 + 0.4);
            softGlow(p, heartCentre, 9, 5, faded(LoveHeart, 150));
            const QPainterPath heart = heartPath(heartCentre, LoveHeartWidth);
            // The gradient is centred up and left of the heart, at (13.5, 3.6), so the light falls
            // from that side and the darker pink gathers at the lower right.
            QRadialGradient shade(heartCentre + QPointF(-1.5, -1.8), LoveHeartWidth * 0.6);
            shade.setColorAt(0, LoveHeartLight);
            shade.setColorAt(0.45, LoveHeart);
            shade.setColorAt(1, LoveHeart.darker(130));
            p.setPen(QPen(faded(LoveCore, 200), 0.5));
            p.setBrush(shade);
            p.drawPath(heart);
        });
    }

    // Builds a thin pointed lens from two curves that share their end points. It reaches length to
    // each side of centre, so it is twice that long. A quadratic curve gets only halfway to its
    // control point, so a halfWidth of 3.2 gives a ray 3.2 units thick in all, not 6.4.
    QPainterPath rayPath(const QPointF &centre, qreal angle, qreal length, qreal halfWidth)
    {
        const QPointF along(std::cos(angle), std::sin(angle));
        // The unit direction turned by a right angle, then scaled to place the control points.
        const QPointF side(-along.y() * halfWidth, along.x() * halfWidth);
        QPainterPath ray(centre - along * length);
        ray.quadTo(centre + side, centre + along * length);
        ray.quadTo(centre - side, centre - along * length);
        ray.closeSubpath();
        return ray;
    }

    QImage paintStormFlash()
    {
        return renderSmooth(FlashSize, [](QPainter &p) {
            softGlow(p, FlashCentre, 17, 17, FlashHaze);
            // One generator feeds all the arcs in turn: angle, reach, then one bend per segment.
            // An extra draw anywhere shifts every value after it and so changes the remaining
            // arcs.
            QRandomGenerator rng(FlashSeed);
            for (int i = 0; i < FlashArcs; ++i) {
                // Eight arcs lie about 0.785 radians apart. With a jitter of at most 0.3 each way,
                // neighbouring base angles stay at least 0.185 apart, so no two arcs start in the
                // same direction.
                const qreal angle = 2 * M_PI * i / FlashArcs + uniform(rng, -0.3, 0.3);
                const qreal reach = uniform(rng, 8, 14.5);
                QPainterPath arc(FlashCentre);
                for (int k = 1; k <= FlashArcSegments; ++k) {
                    // Equal steps outwards: a reach of 12 puts the joints at 3, 6, 9 and 12. The
                    // bend turns only the angle, so the sideways wander grows with the distance
                    // from the centre.
                    const qreal r = reach * k / FlashArcSegments;
                    const qreal bend = uniform(rng, -0.22, 0.22);
                    arc.lineTo(FlashCentre + QPointF(std::cos(angle + bend), std::sin(angle + bend)) * r);
                }
                glowStroke(p, arc, FlashGlow, FlashCore, 1.0);
            }
            p.setPen(Qt::NoPen);
            p.setBrush(FlashWarm);
            // The ray is centred 5 units right of the flash and spans x 10 to 32, which stretches
            // the flash forwards to the right edge of the picture.
            p.drawPath(rayPath(FlashCentre + QPointF(5, 0), 0, 11, 3.2));
            // The core comes after the arcs and the ray to cover the point where they all meet.
            softGlow(p, FlashCentre, 7, 7, FlashCore);
            sparkle(p, FlashCentre, 6, FlashCore);
        });
    }

    QImage paintNightOrb()
    {
        return renderSmooth(OrbSize, [](QPainter &p) {
            softGlow(p, OrbCentre, 50, 50, OrbHaze);
            p.setPen(Qt::NoPen);
            p.setBrush(OrbRay);
            // The rays differ in length to form a star: 48 units each way across, 34 up and down,
            // and 26 on the fainter diagonals.
            p.drawPath(rayPath(OrbCentre, 0, 48, 3.2));
            p.drawPath(rayPath(OrbCentre, M_PI / 2, 34, 2.6));
            p.setBrush(faded(OrbRay, 140));
            p.drawPath(rayPath(OrbCentre, M_PI / 4, 26, 2.0));
            p.drawPath(rayPath(OrbCentre, -M_PI / 4, 26, 2.0));

            QPainterPath ring;
            ring.addEllipse(OrbCentre, 25, 25);
            glowStroke(p, ring, OrbRing, OrbInner, 2.2);

            // The focal point sits up and left of the centre, which makes the disc look like a lit
            // ball. The last stop drops to alpha 80, so the rim melts into the light behind it.
            QRadialGradient core(OrbCentre, 21, OrbCentre + QPointF(-5, -6));
            core.setColorAt(0, OrbCore);
            core.setColorAt(0.35, OrbInner);
            core.setColorAt(0.8, OrbOuter);
            core.setColorAt(1, faded(OrbOuter, 80));
            p.setBrush(core);
            p.drawEllipse(OrbCentre, 21, 21);
            softGlow(p, OrbCentre, 12, 12, OrbCore);
        });
    }
} // namespace

bool writeBeams(const QDir &imageDir)
{
    // The cap is applied to the finished picture because overlapping glows add up, and white cores
    // are painted at full alpha. At 235 of 255, about 8% of the background still shows.
    bool ok = saveTransparent(
        alphaCapped(paintLovePulse(), BeamMaxAlpha), imageDir.filePath(QStringLiteral("LoveBeam.png")));
    // The save stands to the left of && so that it runs even when an earlier picture has failed;
    // the result is true only if all three were written.
    ok = saveTransparent(alphaCapped(paintStormFlash(), BeamMaxAlpha), imageDir.filePath(QStringLiteral("Beam.png")))
        && ok;
    ok = saveTransparent(
             alphaCapped(paintNightOrb(), BeamMaxAlpha), imageDir.filePath(QStringLiteral("NightmareBeam.png")))
        && ok;
    return ok;
}

} // namespace art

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
    constexpr int kBeamMaxAlpha = 235;

    // Love pulse: a band that repeats every picture width, with one heart per copy.
    constexpr QSize kLoveSize(30, 10);
    const QColor kLoveHaze(255, 120, 190);
    const QColor kLoveBand(255, 196, 226);
    const QColor kLoveHeart(255, 60, 140);
    const QColor kLoveHeartLight(255, 214, 236);
    const QColor kLoveCore(255, 248, 252);
    constexpr int kLoveEdgeAlpha = 18;
    constexpr int kLoveShoulderAlpha = 90;
    constexpr int kLoveBandAlpha = 210;
    constexpr qreal kLoveHeartWidth = 10.5;

    // Storm muzzle flash: a white-hot core with forked arcs.
    constexpr QSize kFlashSize(32, 32);
    const QPointF kFlashCentre(16, 16);
    const QColor kFlashHaze(80, 170, 255, 120);
    const QColor kFlashGlow(120, 220, 255, 230);
    const QColor kFlashCore(255, 255, 255);
    const QColor kFlashWarm(255, 250, 170, 230);
    constexpr int kFlashArcs = 8;
    constexpr int kFlashArcSegments = 4;
    constexpr quint32 kFlashSeed = 0x666cu;

    // Night orb: a violet flare that still reads when shrunk to a third.
    constexpr QSize kOrbSize(100, 100);
    const QPointF kOrbCentre(50, 50);
    const QColor kOrbHaze(120, 60, 255, 170);
    const QColor kOrbRing(230, 120, 255, 220);
    const QColor kOrbCore(255, 255, 255);
    const QColor kOrbInner(255, 170, 240);
    const QColor kOrbOuter(150, 70, 255);
    const QColor kOrbRay(240, 220, 255, 220);

    QImage paintLovePulse()
    {
        return renderSmooth(kLoveSize, [](QPainter &p) {
            const qreal w = kLoveSize.width();
            const qreal h = kLoveSize.height();
            QLinearGradient band(0, 0, 0, h);
            band.setColorAt(0, faded(kLoveHaze, kLoveEdgeAlpha));
            band.setColorAt(0.3, faded(kLoveHaze, kLoveShoulderAlpha));
            band.setColorAt(0.5, faded(kLoveBand, kLoveBandAlpha));
            band.setColorAt(0.7, faded(kLoveHaze, kLoveShoulderAlpha));
            band.setColorAt(1, faded(kLoveHaze, kLoveEdgeAlpha));
            p.fillRect(QRectF(0, 0, w, h), band);
            p.fillRect(QRectF(0, h / 2 - 0.4, w, 0.8), faded(kLoveCore, kBeamMaxAlpha));

            const QPointF heartCentre(w / 2, h / 2 + 0.4);
            softGlow(p, heartCentre, 9, 5, faded(kLoveHeart, 150));
            const QPainterPath heart = heartPath(heartCentre, kLoveHeartWidth);
            QRadialGradient shade(heartCentre + QPointF(-1.5, -1.8), kLoveHeartWidth * 0.6);
            shade.setColorAt(0, kLoveHeartLight);
            shade.setColorAt(0.45, kLoveHeart);
            shade.setColorAt(1, kLoveHeart.darker(130));
            p.setPen(QPen(faded(kLoveCore, 200), 0.5));
            p.setBrush(shade);
            p.drawPath(heart);
        });
    }

    QPainterPath rayPath(const QPointF &centre, qreal angle, qreal length, qreal halfWidth)
    {
        const QPointF along(std::cos(angle), std::sin(angle));
        const QPointF side(-along.y() * halfWidth, along.x() * halfWidth);
        QPainterPath ray(centre - along * length);
        ray.quadTo(centre + side, centre + along * length);
        ray.quadTo(centre - side, centre - along * length);
        ray.closeSubpath();
        return ray;
    }

    QImage paintStormFlash()
    {
        return renderSmooth(kFlashSize, [](QPainter &p) {
            softGlow(p, kFlashCentre, 17, 17, kFlashHaze);
            QRandomGenerator rng(kFlashSeed);
            for (int i = 0; i < kFlashArcs; ++i) {
                const qreal angle = 2 * M_PI * i / kFlashArcs + uniform(rng, -0.3, 0.3);
                const qreal reach = uniform(rng, 8, 14.5);
                QPainterPath arc(kFlashCentre);
                for (int k = 1; k <= kFlashArcSegments; ++k) {
                    const qreal r = reach * k / kFlashArcSegments;
                    const qreal bend = uniform(rng, -0.22, 0.22);
                    arc.lineTo(kFlashCentre + QPointF(std::cos(angle + bend), std::sin(angle + bend)) * r);
                }
                glowStroke(p, arc, kFlashGlow, kFlashCore, 1.0);
            }
            p.setPen(Qt::NoPen);
            p.setBrush(kFlashWarm);
            p.drawPath(rayPath(kFlashCentre + QPointF(5, 0), 0, 11, 3.2));
            softGlow(p, kFlashCentre, 7, 7, kFlashCore);
            sparkle(p, kFlashCentre, 6, kFlashCore);
        });
    }

    QImage paintNightOrb()
    {
        return renderSmooth(kOrbSize, [](QPainter &p) {
            softGlow(p, kOrbCentre, 50, 50, kOrbHaze);
            p.setPen(Qt::NoPen);
            p.setBrush(kOrbRay);
            p.drawPath(rayPath(kOrbCentre, 0, 48, 3.2));
            p.drawPath(rayPath(kOrbCentre, M_PI / 2, 34, 2.6));
            p.setBrush(faded(kOrbRay, 140));
            p.drawPath(rayPath(kOrbCentre, M_PI / 4, 26, 2.0));
            p.drawPath(rayPath(kOrbCentre, -M_PI / 4, 26, 2.0));

            QPainterPath ring;
            ring.addEllipse(kOrbCentre, 25, 25);
            glowStroke(p, ring, kOrbRing, kOrbInner, 2.2);

            QRadialGradient core(kOrbCentre, 21, kOrbCentre + QPointF(-5, -6));
            core.setColorAt(0, kOrbCore);
            core.setColorAt(0.35, kOrbInner);
            core.setColorAt(0.8, kOrbOuter);
            core.setColorAt(1, faded(kOrbOuter, 80));
            p.setBrush(core);
            p.drawEllipse(kOrbCentre, 21, 21);
            softGlow(p, kOrbCentre, 12, 12, kOrbCore);
        });
    }
} // namespace

bool writeBeams(const QDir &imageDir)
{
    bool ok = saveTransparent(alphaCapped(paintLovePulse(), kBeamMaxAlpha), imageDir.filePath("LoveBeam.png"));
    ok = saveTransparent(alphaCapped(paintStormFlash(), kBeamMaxAlpha), imageDir.filePath("Beam.png")) && ok;
    ok = saveTransparent(alphaCapped(paintNightOrb(), kBeamMaxAlpha), imageDir.filePath("NightmareBeam.png")) && ok;
    return ok;
}

} // namespace art

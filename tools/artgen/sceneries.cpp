// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Level backdrops. Each is one period of an endless strip: every layer wraps around
// the scene width, so the two scrolling copies meet without a seam. The middle band
// stays quiet so the hero and the enemies read clearly, and the top stays dark enough
// for the score, the level text and the health bar.
#include "sceneries.h"

#include "artsets.h"

#include <QLinearGradient>
#include <QRadialGradient>

#include <cmath>

namespace art {

namespace {
    const QRectF Scene(0, 0, SceneWidth, SceneHeight);

    // --- Level 1: pink and lilac dawn over flowered hills -------------------------------
    const QGradientStops DawnSky { { 0.0, QColor(40, 32, 82) }, { 0.1, QColor(58, 42, 106) },
        { 0.32, QColor(122, 86, 162) }, { 0.55, QColor(214, 138, 186) }, { 0.72, QColor(255, 192, 192) },
        { 0.84, QColor(255, 224, 200) }, { 1.0, QColor(255, 230, 206) } };
    const QPointF DawnSun(700, 470);
    const QColor DawnSunGlow(255, 236, 200, 190);
    const QColor DawnStar(255, 240, 250, 150);
    const QColor DawnCloudTop(255, 236, 246);
    const QColor DawnCloudBottom(206, 156, 210);
    const QColor DawnFarHill(196, 150, 206);
    const QColor DawnMidHill(168, 206, 186);
    const QColor DawnNearHill(118, 186, 146);
    const QColor DawnMist(255, 226, 236, 150);
    const QColor FlowerPetals[]
        = { QColor(255, 140, 190), QColor(255, 250, 252), QColor(255, 214, 120), QColor(220, 160, 255) };
    const QColor FlowerHeart(255, 200, 90);
    constexpr int DawnStars = 40;
    constexpr int DawnHighClouds = 5;
    constexpr int DawnLowClouds = 6;
    constexpr int DawnFlowers = 140;
    // The stars and the clouds start from this seed and the flowers from the next one. A fixed
    // seed gives the same picture on each run, which the comparison with the committed pictures
    // relies on, so a new seed means writing the picture again.
    constexpr quint32 DawnSeed = 0x5001u;

    // The profile is built on the first call and kept for the rest of the program, so painting the
    // layer more than once reads the same hills. The other profile functions here work the same
    // way.
    const Profile &dawnFarHills()
    {
        static const Profile hills = rollingProfile(470, { { 2, 16, 0.4 }, { 3, 10, 2.0 }, { 7, 4, 1.1 } });
        return hills;
    }
    const Profile &dawnMidHills()
    {
        static const Profile hills = rollingProfile(530, { { 2, 18, 2.6 }, { 5, 9, 0.3 }, { 9, 3, 4.0 } });
        return hills;
    }
    const Profile &dawnNearHills()
    {
        static const Profile hills = rollingProfile(588, { { 1, 12, 1.0 }, { 3, 14, 5.1 }, { 6, 5, 2.2 } });
        return hills;
    }

    // The generator is seeded inside the function, so a repeated call draws the same clouds in the
    // same places. A layer that has to join up with itself across the scene's edge depends on
    // that.
    void paintDawnClouds(QPainter &p)
    {
        QRandomGenerator rng(DawnSeed);
        // Both rows draw from one generator, high row first. Changing what the high row draws, its
        // count for instance, therefore moves the low clouds as well. The colour taken from the
        // third sky stop blends the high clouds into the sky behind them.
        paintCloudRow(p, rng, { DawnHighClouds, DawnHighClouds, { 0.1, 0.7 }, { 130, 220 }, { 120, 200 } },
            mix(DawnCloudTop, DawnCloudBottom, 0.25), mix(DawnCloudBottom, DawnSky.at(2).second, 0.4));
        paintCloudRow(p, rng, { DawnLowClouds, DawnLowClouds, { 0, 0.6 }, { 440, 470 }, { 140, 230 } }, DawnCloudTop,
            DawnCloudBottom);
    }

    // Scatters flowers between the near hill's line and the bottom of the scene. One random depth
    // sets both the height on the slope and the size, so flowers nearer the viewer are lower and
    // larger.
    void paintDawnFlowers(QPainter &p)
    {
        QRandomGenerator rng(DawnSeed + 1);
        for (int i = 0; i < DawnFlowers; ++i) {
            const qreal x = uniform(rng, 0, SceneWidth);
            const qreal depth = uniform(rng, 0.0, 1.0);
            // The hill line is read at the flower's own x, so the field follows the slope. With
            // the line at y 590, depth 0 gives a flower of size 2.5 at y 596, and depth 1 gives
            // one of size 7 at SceneHeight.
            const QPointF at(x, dawnNearHills()(x) + 6 + depth * (SceneHeight - dawnNearHills()(x) - 6));
            // The upper bound is exclusive, so the four colours give an index from 0 to 3. Adding
            // a colour changes which one existing flowers get.
            const QColor petal = FlowerPetals[rng.bounded(int(std::size(FlowerPetals)))];
            paintFlower(p, at, 2.5 + depth * 4.5, petal, FlowerHeart);
        }
    }

    // Paints from back to front, so the order of the calls is the order of depth. The flowers come
    // last because they stand on the near hills and would otherwise be covered by them.
    void paintDawnScenery(QPainter &p)
    {
        fillSky(p, Scene, DawnSky);
        paintWrapped(p, SceneWidth, [](QPainter &q) { softGlow(q, DawnSun, 460, 240, DawnSunGlow); });
        paintWrapped(p, SceneWidth,
            [](QPainter &q) { paintStars(q, QRectF(0, 0, SceneWidth, 170), DawnStars, DawnSeed, DawnStar, 1.2); });
        paintWrapped(p, SceneWidth, paintDawnClouds);
        paintWrapped(p, SceneWidth, [](QPainter &q) {
            paintRidge(q, dawnFarHills(), DawnFarHill, mix(DawnFarHill, DawnMist, 0.5), faded(Qt::white, 90), 2);
        });
        // The mist grows from nothing at y 470 to its full alpha of 150 at y 560, where the
        // rectangle stops. That lower edge is hard, so the hills in front have to be painted after
        // it.
        paintWrapped(p, SceneWidth, [](QPainter &q) {
            QLinearGradient mist(0, 470, 0, 560);
            mist.setColorAt(0, faded(DawnMist, 0));
            mist.setColorAt(1, DawnMist);
            q.fillRect(QRectF(0, 470, SceneWidth, 90), mist);
        });
        paintWrapped(p, SceneWidth, [](QPainter &q) {
            paintRidge(q, dawnMidHills(), DawnMidHill.lighter(108), DawnMidHill.darker(115), faded(Qt::white, 110), 2);
        });
        paintWrapped(p, SceneWidth, [](QPainter &q) {
            paintRidge(
                q, dawnNearHills(), DawnNearHill.lighter(110), DawnNearHill.darker(135), faded(Qt::white, 120), 2);
        });
        paintWrapped(p, SceneWidth, paintDawnFlowers);
    }

    // --- Level 2: storm over the mountains ------------------------------------------------
    const QGradientStops StormSky { { 0.0, QColor(6, 9, 26) }, { 0.25, QColor(13, 21, 52) },
        { 0.55, QColor(26, 42, 84) }, { 0.72, QColor(40, 60, 104) }, { 1.0, QColor(30, 44, 80) } };
    const QColor StormFlashGlow(140, 200, 255, 120);
    const QColor StormBolt(170, 220, 255, 200);
    const QColor StormBoltCore(240, 250, 255, 230);
    const QColor StormCloudTop(18, 25, 52);
    const QColor StormCloudBottom(46, 62, 108);
    const QColor StormFarRock(36, 50, 92);
    const QColor StormFarRim(120, 160, 230, 150);
    const QColor StormNearRock(16, 24, 50);
    const QColor StormNearRim(80, 120, 200, 160);
    const QColor StormGround(8, 12, 28);
    const QColor StormMist(70, 96, 150, 110);
    const QColor StormRain(160, 190, 240, 26);
    // The first two flashes light the clouds where the bolts in paintStormBolts start, so move the
    // two together. The third at x 930 is a glow without a bolt.
    const QPointF StormFlashes[] = { QPointF(220, 190), QPointF(690, 150), QPointF(930, 250) };
    constexpr int StormCeilingClouds = 9;
    constexpr qreal StormCeilingDepth = 60;
    constexpr int StormLowClouds = 4;
    constexpr int StormRainDrops = 260;
    // The bolts use this seed, the clouds the next and the rain the one after. With a generator
    // for each layer, a change to one layer's draws leaves the others where they are.
    constexpr quint32 StormSeed = 0x5002u;

    const Profile &stormFarPeaks()
    {
        static const Profile peaks = jaggedProfile(440, { { 3, 70, 0.3 }, { 5, 40, 1.3 }, { 8, 20, 0.7 } },
            { { 17, 4, 0.2 }, { 29, 2.5, 1.7 }, { 41, 1.5, 0.4 } });
        return peaks;
    }
    const Profile &stormNearCliffs()
    {
        static const Profile cliffs = jaggedProfile(560, { { 2, 60, 1.9 }, { 4, 46, 0.2 }, { 7, 22, 2.4 } },
            { { 13, 5, 0.9 }, { 23, 3, 2.1 }, { 37, 2, 0.5 } });
        return cliffs;
    }
    const Profile &stormGround()
    {
        static const Profile ground = rollingProfile(612, { { 3, 6, 0.5 }, { 11, 3, 1.2 }, { 19, 2, 2.9 } });
        return ground;
    }

    // The glow reaches 240 to either side, so the flash at x 220 extends to x -20. Without the
    // wrapping in paintStormScenery, that part would be missing at the other end of the strip.
    void paintStormFlashes(QPainter &p)
    {
        for (const QPointF &flash : StormFlashes)
            softGlow(p, flash, 240, 130, StormFlashGlow);
    }

    // Draws two main bolts between fixed points, with one thinner and fainter fork on each. The
    // main path, the fork's end and the fork's path share one generator, so their order decides
    // the shapes.
    void paintStormBolts(QPainter &p)
    {
        QRandomGenerator rng(StormSeed);
        const QPointF Bolts[][2]
            = { { QPointF(690, 250), QPointF(640, 420) }, { QPointF(225, 205), QPointF(270, 430) } };
        for (const auto &bolt : Bolts) {
            const QPainterPath main = boltPath(bolt[0], bolt[1], 11, 18, rng);
            glowStroke(p, main, StormBolt, StormBoltCore, 1.6);
            // The fork leaves the main bolt 45 percent along its length, on the jagged path itself
            // rather than on the straight line between its ends. It runs 80 down and 30 to 60 to
            // the right.
            const QPointF forkStart = main.pointAtPercent(0.45);
            const QPointF forkEnd = forkStart + QPointF(uniform(rng, 30, 60), 80);
            glowStroke(
                p, boltPath(forkStart, forkEnd, 6, 10, rng), faded(StormBolt, 140), faded(StormBoltCore, 160), 1.0);
        }
    }

    void paintStormClouds(QPainter &p)
    {
        QRandomGenerator rng(StormSeed + 1);
        // An opaque band closes the top 60 pixels, hiding the upper part of the flash glows
        // painted earlier. It ends in the colour of the cloud tops, so the ceiling clouds below it
        // join on without a visible step.
        QLinearGradient ceiling(0, 0, 0, StormCeilingDepth);
        ceiling.setColorAt(0, StormSky.first().second);
        ceiling.setColorAt(1, StormCloudTop);
        p.fillRect(QRectF(0, 0, SceneWidth, StormCeilingDepth), ceiling);
        paintCloudRow(p, rng, { StormCeilingClouds, StormCeilingClouds, { 0, 0.5 }, { 70, 120 }, { 200, 300 } },
            StormCloudTop, StormCloudBottom);
        paintCloudRow(p, rng, { StormLowClouds, StormLowClouds, { 0.1, 0.6 }, { 250, 300 }, { 130, 190 } },
            faded(StormCloudTop, 170), faded(StormCloudBottom, 170));
    }

    void paintStormRain(QPainter &p)
    {
        QRandomGenerator rng(StormSeed + 2);
        p.setPen(QPen(StormRain, 1.0, Qt::SolidLine, Qt::RoundCap));
        for (int i = 0; i < StormRainDrops; ++i) {
            const QPointF top = drawnPoint(rng, { 0, SceneWidth }, { 0, SceneHeight });
            const qreal length = uniform(rng, 10, 22);
            // The drops slant to the left: a length of 20 ends 6 to the left and 20 down. One that
            // starts at x 3 thus leaves the left edge, and has to be carried on at the right one.
            p.drawLine(top, top + QPointF(-length * 0.3, length));
        }
    }

    // The bolts go in before the peaks and the clouds, which therefore lie over them. The rain
    // comes last, so it falls in front of the ground too.
    void paintStormScenery(QPainter &p)
    {
        fillSky(p, Scene, StormSky);
        paintWrapped(p, SceneWidth, paintStormFlashes);
        paintWrapped(p, SceneWidth, paintStormBolts);
        paintWrapped(p, SceneWidth, [](QPainter &q) {
            paintRidge(q, stormFarPeaks(), StormFarRock.lighter(115), StormFarRock.darker(130), StormFarRim, 1.5);
        });
        paintWrapped(p, SceneWidth, paintStormClouds);
        paintWrapped(p, SceneWidth, [](QPainter &q) {
            // The gradient ends at y 540 but the rectangle runs to the bottom. Beyond its last
            // stop a gradient keeps that colour, so the mist stays at full strength down there.
            QLinearGradient mist(0, 430, 0, 540);
            mist.setColorAt(0, faded(StormMist, 0));
            mist.setColorAt(1, StormMist);
            q.fillRect(QRectF(0, 430, SceneWidth, SceneHeight - 430), mist);
        });
        paintWrapped(p, SceneWidth, [](QPainter &q) {
            paintRidge(q, stormNearCliffs(), StormNearRock.lighter(120), StormNearRock.darker(140), StormNearRim, 1.5);
        });
        paintWrapped(p, SceneWidth,
            [](QPainter &q) { paintRidge(q, stormGround(), StormGround, StormGround, faded(StormNearRim, 90), 1); });
        paintWrapped(p, SceneWidth, paintStormRain);
    }

    // --- Level 4: golden day, towers rising out of a sea of clouds -----------------------
    const QGradientStops GoldSky { { 0.0, QColor(112, 58, 30) }, { 0.12, QColor(170, 96, 40) },
        { 0.35, QColor(232, 164, 74) }, { 0.55, QColor(255, 210, 122) }, { 0.75, QColor(255, 238, 190) },
        { 1.0, QColor(255, 246, 222) } };
    const QPointF GoldSun(300, 400);
    const QColor GoldSunHalo(255, 236, 170, 200);
    const QColor GoldSunCore(255, 254, 240);
    const QColor GoldRay(255, 246, 210, 60);
    const QColor GoldWisp(255, 240, 200, 90);
    const QColor GoldTower(236, 184, 112, 210);
    const QColor GoldTowerLit(255, 232, 180, 230);
    const QColor GoldWindow(255, 252, 230, 200);
    const QColor GoldCloudTop(255, 252, 240);
    const QColor GoldCloudBottom(244, 200, 130);
    constexpr int GoldRays = 9;
    constexpr qreal GoldRayLength = 520;
    constexpr int GoldWisps = 7;
    constexpr int GoldTowers = 9;
    constexpr int GoldCloudSea = 11;
    constexpr int GoldFrontClouds = 7;
    constexpr quint32 GoldSeed = 0x5004u;

    // A wide halo, a tight glow and then the solid disc, each laid over the one before. The halo
    // reaches 520 to either side of x 300, so it passes the left edge at x -220 and needs the
    // wrapping.
    void paintGoldSun(QPainter &p)
    {
        softGlow(p, GoldSun, 520, 300, GoldSunHalo);
        softGlow(p, GoldSun, 110, 110, faded(GoldSunCore, 230));
        p.setPen(Qt::NoPen);
        p.setBrush(GoldSunCore);
        p.drawEllipse(GoldSun, 34, 34);
    }

    // Fans nine thin triangles out over the upper half circle around the sun. They share a radial
    // gradient that fades to nothing at the ray length, so their straight outer edges do not show.
    void paintGoldRays(QPainter &p)
    {
        QRadialGradient fade(GoldSun, GoldRayLength);
        fade.setColorAt(0, GoldRay);
        fade.setColorAt(1, faded(GoldRay, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(fade);
        for (int i = 0; i < GoldRays; ++i) {
            // Negative angles point up, since y grows downwards. The rays stand 20 degrees apart:
            // the first at -170, the fifth straight up at -90 and the last at -10. A spread of
            // 0.05 radians makes each a little under 6 degrees wide.
            const qreal angle = -M_PI + M_PI * (i + 0.5) / GoldRays;
            const qreal spread = 0.05;
            QPainterPath ray(GoldSun);
            ray.lineTo(GoldSun + QPointF(std::cos(angle - spread), std::sin(angle - spread)) * GoldRayLength);
            ray.lineTo(GoldSun + QPointF(std::cos(angle + spread), std::sin(angle + spread)) * GoldRayLength);
            ray.closeSubpath();
            p.drawPath(ray);
        }
    }

    void paintGoldWisps(QPainter &p)
    {
        QRandomGenerator rng(GoldSeed);
        for (int i = 0; i < GoldWisps; ++i) {
            // Each random value has a statement of its own. C++ does not fix the order in which
            // the arguments of one call are evaluated, so two draws inside a call could come out
            // differently with another compiler.
            const qreal y = uniform(rng, 120, 240);
            const QPointF at((i + uniform(rng, 0, 0.8)) * SceneWidth / GoldWisps, y);
            const qreal ry = uniform(rng, 6, 12);
            const qreal rx = uniform(rng, 90, 160);
            softGlow(p, at, rx, ry, GoldWisp);
        }
    }

    // Paints a tower centred on x, with its proportions taken from the width. The width must be
    // above zero, because it is also the step of the window loop, which would otherwise not
    // advance.
    void paintTower(QPainter &p, qreal x, qreal width, qreal top, qreal base)
    {
        QPainterPath tower;
        tower.addRect(QRectF(x - width / 2, top, width, base - top));
        tower.addEllipse(QPointF(x, top), width * 0.62, width * 0.5);
        QPainterPath spire(QPointF(x - width * 0.2, top - width * 0.3));
        spire.lineTo(x, top - width * 1.6);
        spire.lineTo(x + width * 0.2, top - width * 0.3);
        spire.closeSubpath();
        tower.addPath(spire);
        // The body, the dome and the spire overlap. The default odd-even rule would leave holes
        // there, and drawing them one by one would show darker patches, since the tower colours
        // are translucent.
        tower.setFillRule(Qt::WindingFill);
        QLinearGradient lit(x - width / 2, 0, x + width / 2, 0);
        lit.setColorAt(0, GoldTowerLit);
        lit.setColorAt(1, GoldTower);
        p.setPen(Qt::NoPen);
        p.setBrush(lit);
        p.drawPath(tower);
        p.setBrush(GoldWindow);
        // For width 20, top 430 and base 560 the windows start at y 446, 472, 498 and 524. The
        // next would be 550, past the limit of 540 that keeps the foot free.
        for (qreal y = top + width * 0.8; y < base - width; y += width * 1.3)
            p.drawRoundedRect(QRectF(x - width * 0.12, y, width * 0.24, width * 0.5), width * 0.12, width * 0.12);
    }

    void paintGoldTowers(QPainter &p)
    {
        QRandomGenerator rng(GoldSeed + 1);
        for (int i = 0; i < GoldTowers; ++i) {
            // Each tower stays within the middle of its own slot, so neighbouring centres are at
            // least 0.4 of a slot apart. The sum is floating point, so the division by the count
            // loses nothing.
            const qreal x = (i + uniform(rng, 0.2, 0.8)) * SceneWidth / GoldTowers;
            const qreal top = uniform(rng, 400, 470);
            const qreal width = uniform(rng, 14, 30);
            paintTower(p, x, width, top, 560);
        }
    }

    // The flat fill from y 548 goes between the two rows. It covers the lower part of the back
    // clouds and the feet of the towers, which stand at y 560, so this layer has to follow the
    // towers.
    void paintGoldCloudSea(QPainter &p)
    {
        QRandomGenerator rng(GoldSeed + 2);
        paintCloudRow(p, rng, { GoldCloudSea, GoldCloudSea, { 0, 0.5 }, { 540, 560 }, { 150, 230 } },
            mix(GoldCloudTop, GoldCloudBottom, 0.2), GoldCloudBottom);
        p.fillRect(QRectF(0, 548, SceneWidth, SceneHeight - 548), mix(GoldCloudTop, GoldCloudBottom, 0.75));
        paintCloudRow(p, rng, { GoldFrontClouds, GoldFrontClouds, { 0, 0.5 }, { 630, 650 }, { 220, 320 } },
            GoldCloudTop, GoldCloudBottom);
    }

    void paintGoldScenery(QPainter &p)
    {
        fillSky(p, Scene, GoldSky);
        paintWrapped(p, SceneWidth, paintGoldRays);
        paintWrapped(p, SceneWidth, paintGoldSun);
        paintWrapped(p, SceneWidth, paintGoldWisps);
        paintWrapped(p, SceneWidth, paintGoldTowers);
        paintWrapped(p, SceneWidth, paintGoldCloudSea);
    }

    bool writeScenery(const QString &path, const PaintFn &paint)
    {
        QImage image = opaqueCanvas(QSize(SceneWidth, SceneHeight));
        {
            // The painter lives in its own block so that it has finished with the image before the
            // image is saved.
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            paint(p);
        }
        return saveOpaque(image, path);
    }
} // namespace

// Uses the same functions as the written pictures, so a menu panel shows the same backdrop as its
// level. Position, clipping and antialiasing are the caller's, through the painter.
void paintScenery(QPainter &p, Scenery scenery)
{
    switch (scenery) {
    case Scenery::Dawn:
        paintDawnScenery(p);
        break;
    case Scenery::Storm:
        paintStormScenery(p);
        break;
    case Scenery::Gold:
        paintGoldScenery(p);
        break;
    }
}

bool writeSceneries(const QDir &imageDir)
{
    bool ok = writeScenery(imageDir.filePath(QStringLiteral("SorlaScenery.png")), paintDawnScenery);
    // The call stands before "&& ok", so the picture is written even when an earlier one failed.
    // The other way round, the first failure would skip the rest.
    ok = writeScenery(imageDir.filePath(QStringLiteral("KestraScenery.png")), paintStormScenery) && ok;
    ok = writeScenery(imageDir.filePath(QStringLiteral("AureleScenery.png")), paintGoldScenery) && ok;
    return ok;
}

} // namespace art

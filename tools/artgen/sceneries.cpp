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
    const QRectF kScene(0, 0, kSceneWidth, kSceneHeight);

    // --- Level 1: pink and lilac dawn over flowered hills -------------------------------
    const QGradientStops kDawnSky { { 0.0, QColor(40, 32, 82) }, { 0.1, QColor(58, 42, 106) },
        { 0.32, QColor(122, 86, 162) }, { 0.55, QColor(214, 138, 186) }, { 0.72, QColor(255, 192, 192) },
        { 0.84, QColor(255, 224, 200) }, { 1.0, QColor(255, 230, 206) } };
    const QPointF kDawnSun(700, 470);
    const QColor kDawnSunGlow(255, 236, 200, 190);
    const QColor kDawnStar(255, 240, 250, 150);
    const QColor kDawnCloudTop(255, 236, 246);
    const QColor kDawnCloudBottom(206, 156, 210);
    const QColor kDawnFarHill(196, 150, 206);
    const QColor kDawnMidHill(168, 206, 186);
    const QColor kDawnNearHill(118, 186, 146);
    const QColor kDawnMist(255, 226, 236, 150);
    const QColor kFlowerPetals[]
        = { QColor(255, 140, 190), QColor(255, 250, 252), QColor(255, 214, 120), QColor(220, 160, 255) };
    const QColor kFlowerHeart(255, 200, 90);
    constexpr int kDawnStars = 40;
    constexpr int kDawnHighClouds = 5;
    constexpr int kDawnLowClouds = 6;
    constexpr int kDawnFlowers = 140;
    constexpr quint32 kDawnSeed = 0x5001u;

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

    void paintDawnClouds(QPainter &p)
    {
        QRandomGenerator rng(kDawnSeed);
        for (int i = 0; i < kDawnHighClouds; ++i) {
            const QPointF base((i + uniform(rng, 0.1, 0.7)) * kSceneWidth / kDawnHighClouds, uniform(rng, 130, 220));
            paintCloud(p, base, uniform(rng, 120, 200), mix(kDawnCloudTop, kDawnCloudBottom, 0.25),
                mix(kDawnCloudBottom, kDawnSky.at(2).second, 0.4), rng.generate());
        }
        for (int i = 0; i < kDawnLowClouds; ++i) {
            const QPointF base((i + uniform(rng, 0, 0.6)) * kSceneWidth / kDawnLowClouds, uniform(rng, 440, 470));
            paintCloud(p, base, uniform(rng, 140, 230), kDawnCloudTop, kDawnCloudBottom, rng.generate());
        }
    }

    void paintDawnFlowers(QPainter &p)
    {
        QRandomGenerator rng(kDawnSeed + 1);
        for (int i = 0; i < kDawnFlowers; ++i) {
            const qreal x = uniform(rng, 0, kSceneWidth);
            const qreal depth = uniform(rng, 0.0, 1.0);
            const QPointF at(x, dawnNearHills()(x) + 6 + depth * (kSceneHeight - dawnNearHills()(x) - 6));
            const QColor petal = kFlowerPetals[rng.bounded(int(std::size(kFlowerPetals)))];
            paintFlower(p, at, 2.5 + depth * 4.5, petal, kFlowerHeart);
        }
    }

    void paintDawnScenery(QPainter &p)
    {
        fillSky(p, kScene, kDawnSky);
        paintWrapped(p, kSceneWidth, [](QPainter &q) { softGlow(q, kDawnSun, 460, 240, kDawnSunGlow); });
        paintWrapped(p, kSceneWidth,
            [](QPainter &q) { paintStars(q, QRectF(0, 0, kSceneWidth, 170), kDawnStars, kDawnSeed, kDawnStar, 1.2); });
        paintWrapped(p, kSceneWidth, paintDawnClouds);
        paintWrapped(p, kSceneWidth, [](QPainter &q) {
            paintRidge(q, dawnFarHills(), kDawnFarHill, mix(kDawnFarHill, kDawnMist, 0.5), faded(Qt::white, 90), 2);
        });
        paintWrapped(p, kSceneWidth, [](QPainter &q) {
            QLinearGradient mist(0, 470, 0, 560);
            mist.setColorAt(0, faded(kDawnMist, 0));
            mist.setColorAt(1, kDawnMist);
            q.fillRect(QRectF(0, 470, kSceneWidth, 90), mist);
        });
        paintWrapped(p, kSceneWidth, [](QPainter &q) {
            paintRidge(
                q, dawnMidHills(), kDawnMidHill.lighter(108), kDawnMidHill.darker(115), faded(Qt::white, 110), 2);
        });
        paintWrapped(p, kSceneWidth, [](QPainter &q) {
            paintRidge(
                q, dawnNearHills(), kDawnNearHill.lighter(110), kDawnNearHill.darker(135), faded(Qt::white, 120), 2);
        });
        paintWrapped(p, kSceneWidth, paintDawnFlowers);
    }

    // --- Level 2: storm over the mountains ------------------------------------------------
    const QGradientStops kStormSky { { 0.0, QColor(6, 9, 26) }, { 0.25, QColor(13, 21, 52) },
        { 0.55, QColor(26, 42, 84) }, { 0.72, QColor(40, 60, 104) }, { 1.0, QColor(30, 44, 80) } };
    const QColor kStormFlashGlow(140, 200, 255, 120);
    const QColor kStormBolt(170, 220, 255, 200);
    const QColor kStormBoltCore(240, 250, 255, 230);
    const QColor kStormCloudTop(18, 25, 52);
    const QColor kStormCloudBottom(46, 62, 108);
    const QColor kStormFarRock(36, 50, 92);
    const QColor kStormFarRim(120, 160, 230, 150);
    const QColor kStormNearRock(16, 24, 50);
    const QColor kStormNearRim(80, 120, 200, 160);
    const QColor kStormGround(8, 12, 28);
    const QColor kStormMist(70, 96, 150, 110);
    const QColor kStormRain(160, 190, 240, 26);
    const QPointF kStormFlashes[] = { QPointF(220, 190), QPointF(690, 150), QPointF(930, 250) };
    constexpr int kStormCeilingClouds = 9;
    constexpr qreal kStormCeilingDepth = 60;
    constexpr int kStormLowClouds = 4;
    constexpr int kStormRainDrops = 260;
    constexpr quint32 kStormSeed = 0x5002u;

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

    void paintStormFlashes(QPainter &p)
    {
        for (const QPointF &flash : kStormFlashes)
            softGlow(p, flash, 240, 130, kStormFlashGlow);
    }

    void paintStormBolts(QPainter &p)
    {
        QRandomGenerator rng(kStormSeed);
        const QPointF kBolts[][2]
            = { { QPointF(690, 250), QPointF(640, 420) }, { QPointF(225, 205), QPointF(270, 430) } };
        for (const auto &bolt : kBolts) {
            const QPainterPath main = boltPath(bolt[0], bolt[1], 11, 18, rng);
            glowStroke(p, main, kStormBolt, kStormBoltCore, 1.6);
            const QPointF forkStart = main.pointAtPercent(0.45);
            glowStroke(p, boltPath(forkStart, forkStart + QPointF(uniform(rng, 30, 60), 80), 6, 10, rng),
                faded(kStormBolt, 140), faded(kStormBoltCore, 160), 1.0);
        }
    }

    void paintStormClouds(QPainter &p)
    {
        QRandomGenerator rng(kStormSeed + 1);
        QLinearGradient ceiling(0, 0, 0, kStormCeilingDepth);
        ceiling.setColorAt(0, kStormSky.first().second);
        ceiling.setColorAt(1, kStormCloudTop);
        p.fillRect(QRectF(0, 0, kSceneWidth, kStormCeilingDepth), ceiling);
        for (int i = 0; i < kStormCeilingClouds; ++i) {
            const QPointF base((i + uniform(rng, 0, 0.5)) * kSceneWidth / kStormCeilingClouds, uniform(rng, 70, 120));
            paintCloud(p, base, uniform(rng, 200, 300), kStormCloudTop, kStormCloudBottom, rng.generate());
        }
        for (int i = 0; i < kStormLowClouds; ++i) {
            const QPointF base((i + uniform(rng, 0.1, 0.6)) * kSceneWidth / kStormLowClouds, uniform(rng, 250, 300));
            paintCloud(p, base, uniform(rng, 130, 190), faded(kStormCloudTop, 170), faded(kStormCloudBottom, 170),
                rng.generate());
        }
    }

    void paintStormRain(QPainter &p)
    {
        QRandomGenerator rng(kStormSeed + 2);
        p.setPen(QPen(kStormRain, 1.0, Qt::SolidLine, Qt::RoundCap));
        for (int i = 0; i < kStormRainDrops; ++i) {
            const QPointF top(uniform(rng, 0, kSceneWidth), uniform(rng, 0, kSceneHeight));
            const qreal length = uniform(rng, 10, 22);
            p.drawLine(top, top + QPointF(-length * 0.3, length));
        }
    }

    void paintStormScenery(QPainter &p)
    {
        fillSky(p, kScene, kStormSky);
        paintWrapped(p, kSceneWidth, paintStormFlashes);
        paintWrapped(p, kSceneWidth, paintStormBolts);
        paintWrapped(p, kSceneWidth, [](QPainter &q) {
            paintRidge(q, stormFarPeaks(), kStormFarRock.lighter(115), kStormFarRock.darker(130), kStormFarRim, 1.5);
        });
        paintWrapped(p, kSceneWidth, paintStormClouds);
        paintWrapped(p, kSceneWidth, [](QPainter &q) {
            QLinearGradient mist(0, 430, 0, 540);
            mist.setColorAt(0, faded(kStormMist, 0));
            mist.setColorAt(1, kStormMist);
            q.fillRect(QRectF(0, 430, kSceneWidth, kSceneHeight - 430), mist);
        });
        paintWrapped(p, kSceneWidth, [](QPainter &q) {
            paintRidge(
                q, stormNearCliffs(), kStormNearRock.lighter(120), kStormNearRock.darker(140), kStormNearRim, 1.5);
        });
        paintWrapped(p, kSceneWidth,
            [](QPainter &q) { paintRidge(q, stormGround(), kStormGround, kStormGround, faded(kStormNearRim, 90), 1); });
        paintWrapped(p, kSceneWidth, paintStormRain);
    }

    // --- Level 4: golden day, towers rising out of a sea of clouds -----------------------
    const QGradientStops kGoldSky { { 0.0, QColor(112, 58, 30) }, { 0.12, QColor(170, 96, 40) },
        { 0.35, QColor(232, 164, 74) }, { 0.55, QColor(255, 210, 122) }, { 0.75, QColor(255, 238, 190) },
        { 1.0, QColor(255, 246, 222) } };
    const QPointF kGoldSun(300, 400);
    const QColor kGoldSunHalo(255, 236, 170, 200);
    const QColor kGoldSunCore(255, 254, 240);
    const QColor kGoldRay(255, 246, 210, 60);
    const QColor kGoldWisp(255, 240, 200, 90);
    const QColor kGoldTower(236, 184, 112, 210);
    const QColor kGoldTowerLit(255, 232, 180, 230);
    const QColor kGoldWindow(255, 252, 230, 200);
    const QColor kGoldCloudTop(255, 252, 240);
    const QColor kGoldCloudBottom(244, 200, 130);
    constexpr int kGoldRays = 9;
    constexpr qreal kGoldRayLength = 520;
    constexpr int kGoldWisps = 7;
    constexpr int kGoldTowers = 9;
    constexpr int kGoldCloudSea = 11;
    constexpr int kGoldFrontClouds = 7;
    constexpr quint32 kGoldSeed = 0x5004u;

    void paintGoldSun(QPainter &p)
    {
        softGlow(p, kGoldSun, 520, 300, kGoldSunHalo);
        softGlow(p, kGoldSun, 110, 110, faded(kGoldSunCore, 230));
        p.setPen(Qt::NoPen);
        p.setBrush(kGoldSunCore);
        p.drawEllipse(kGoldSun, 34, 34);
    }

    void paintGoldRays(QPainter &p)
    {
        QRadialGradient fade(kGoldSun, kGoldRayLength);
        fade.setColorAt(0, kGoldRay);
        fade.setColorAt(1, faded(kGoldRay, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(fade);
        for (int i = 0; i < kGoldRays; ++i) {
            const qreal angle = -M_PI + M_PI * (i + 0.5) / kGoldRays;
            const qreal spread = 0.05;
            QPainterPath ray(kGoldSun);
            ray.lineTo(kGoldSun + QPointF(std::cos(angle - spread), std::sin(angle - spread)) * kGoldRayLength);
            ray.lineTo(kGoldSun + QPointF(std::cos(angle + spread), std::sin(angle + spread)) * kGoldRayLength);
            ray.closeSubpath();
            p.drawPath(ray);
        }
    }

    void paintGoldWisps(QPainter &p)
    {
        QRandomGenerator rng(kGoldSeed);
        for (int i = 0; i < kGoldWisps; ++i) {
            const QPointF at((i + uniform(rng, 0, 0.8)) * kSceneWidth / kGoldWisps, uniform(rng, 120, 240));
            softGlow(p, at, uniform(rng, 90, 160), uniform(rng, 6, 12), kGoldWisp);
        }
    }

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
        tower.setFillRule(Qt::WindingFill);
        QLinearGradient lit(x - width / 2, 0, x + width / 2, 0);
        lit.setColorAt(0, kGoldTowerLit);
        lit.setColorAt(1, kGoldTower);
        p.setPen(Qt::NoPen);
        p.setBrush(lit);
        p.drawPath(tower);
        p.setBrush(kGoldWindow);
        for (qreal y = top + width * 0.8; y < base - width; y += width * 1.3)
            p.drawRoundedRect(QRectF(x - width * 0.12, y, width * 0.24, width * 0.5), width * 0.12, width * 0.12);
    }

    void paintGoldTowers(QPainter &p)
    {
        QRandomGenerator rng(kGoldSeed + 1);
        for (int i = 0; i < kGoldTowers; ++i) {
            const qreal x = (i + uniform(rng, 0.2, 0.8)) * kSceneWidth / kGoldTowers;
            paintTower(p, x, uniform(rng, 14, 30), uniform(rng, 400, 470), 560);
        }
    }

    void paintGoldCloudSea(QPainter &p)
    {
        QRandomGenerator rng(kGoldSeed + 2);
        for (int i = 0; i < kGoldCloudSea; ++i) {
            const QPointF base((i + uniform(rng, 0, 0.5)) * kSceneWidth / kGoldCloudSea, uniform(rng, 540, 560));
            paintCloud(p, base, uniform(rng, 150, 230), mix(kGoldCloudTop, kGoldCloudBottom, 0.2), kGoldCloudBottom,
                rng.generate());
        }
        p.fillRect(QRectF(0, 548, kSceneWidth, kSceneHeight - 548), mix(kGoldCloudTop, kGoldCloudBottom, 0.75));
        for (int i = 0; i < kGoldFrontClouds; ++i) {
            const QPointF base((i + uniform(rng, 0, 0.5)) * kSceneWidth / kGoldFrontClouds, uniform(rng, 630, 650));
            paintCloud(p, base, uniform(rng, 220, 320), kGoldCloudTop, kGoldCloudBottom, rng.generate());
        }
    }

    void paintGoldScenery(QPainter &p)
    {
        fillSky(p, kScene, kGoldSky);
        paintWrapped(p, kSceneWidth, paintGoldRays);
        paintWrapped(p, kSceneWidth, paintGoldSun);
        paintWrapped(p, kSceneWidth, paintGoldWisps);
        paintWrapped(p, kSceneWidth, paintGoldTowers);
        paintWrapped(p, kSceneWidth, paintGoldCloudSea);
    }

    bool writeScenery(const QString &path, const PaintFn &paint)
    {
        QImage image = opaqueCanvas(QSize(kSceneWidth, kSceneHeight));
        {
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            paint(p);
        }
        return saveOpaque(image, path);
    }
} // namespace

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
    bool ok = writeScenery(imageDir.filePath("SorlaScenery.png"), paintDawnScenery);
    ok = writeScenery(imageDir.filePath("KestraScenery.png"), paintStormScenery) && ok;
    ok = writeScenery(imageDir.filePath("AureleScenery.png"), paintGoldScenery) && ok;
    return ok;
}

} // namespace art

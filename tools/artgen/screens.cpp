// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The menu and the credits pictures.
#include "artsets.h"
#include "heroes.h"
#include "sceneries.h"

#include <QLinearGradient>
#include <QRadialGradient>

#include <cmath>

namespace art {

namespace {
    // Menu: three panels, one per difficulty; the game splits clicks at the divider lines.
    constexpr int kDividers[] = { 341, 682 };
    const QColor kDividerLine(255, 236, 170);
    const QColor kDividerShadow(14, 8, 26);
    constexpr qreal kPanelHeroScale = 2.5;
    constexpr qreal kPanelHeroY = 330;
    constexpr qreal kLabelY = 530;
    constexpr qreal kLabelSize = 66;
    constexpr qreal kLabelMaxWidth = 290;
    constexpr qreal kMoodSize = 24;
    constexpr qreal kMoodY = 585;
    constexpr qreal kTitleY = 80;
    constexpr qreal kTitleMaxWidth = 300;
    constexpr qreal kTitleSize = 90;
    constexpr qreal kTaglineY = 150;
    constexpr qreal kTaglineSize = 24;
    const QColor kPanelVignette(6, 4, 18, 170);
    const QColor kTextInk(30, 12, 40, 220);
    const QColor kTitleLight(255, 250, 220);
    const QColor kTitleGold(255, 200, 80);
    const QColor kTitleAmber(230, 120, 40);
    const QColor kTitleGlow(255, 190, 90, 150);
    const QColor kTaglineColour(255, 236, 220, 230);

    struct PanelLook {
        Hero hero;
        const char *label;
        const char *mood;
        QColor light;
        QColor deep;
        QColor glow;
        qreal sceneryShift;
    };

    const PanelLook kPanels[] = {
        { Hero::Sorla, "Easy", "a gentle dawn", QColor(255, 236, 246), QColor(255, 110, 176),
            QColor(255, 120, 190, 160), -600 },
        { Hero::Kestra, "Hard", "ride the storm", QColor(236, 250, 255), QColor(80, 180, 255),
            QColor(90, 200, 255, 160), -520 },
        { Hero::Ombrel, "Nightmare", "into the dark", QColor(246, 236, 255), QColor(160, 100, 255),
            QColor(150, 90, 255, 170), 0 },
    };

    // The nightmare panel has no daylight scenery: a moonlit void instead.
    const QColor kVoidTop(4, 2, 12);
    const QColor kVoidBottom(40, 16, 70);
    const QColor kVoidStar(230, 220, 255, 220);
    const QColor kMoonLight(250, 244, 255);
    const QColor kMoonShade(190, 170, 240);
    const QColor kMoonGlow(170, 130, 255, 120);
    const QColor kVoidRock(10, 4, 20);
    const QColor kVoidRim(150, 100, 230, 170);
    constexpr quint32 kVoidSeed = 0x6003u;

    QRectF panelRect(int index)
    {
        const qreal left = index == 0 ? 0 : kDividers[index - 1] + 1;
        const qreal right = index == 2 ? kSceneWidth : kDividers[index];
        return QRectF(left, 0, right - left, kSceneHeight);
    }

    QFont fittedFont(const QString &text, qreal size, qreal maxWidth)
    {
        const QPainterPath probe = centredText(text, displayFont(size), QPointF());
        const qreal width = probe.boundingRect().width();
        return displayFont(width > maxWidth ? size * maxWidth / width : size);
    }

    void paintVoid(QPainter &p, const QRectF &area)
    {
        QLinearGradient sky(area.topLeft(), area.bottomLeft());
        sky.setColorAt(0, kVoidTop);
        sky.setColorAt(1, kVoidBottom);
        p.fillRect(area, sky);
        paintStars(p, area, 90, kVoidSeed, kVoidStar, 1.4);

        const QPointF moon = area.topLeft() + QPointF(area.width() * 0.72, 120);
        softGlow(p, moon, 120, 120, kMoonGlow);
        QPainterPath disc;
        disc.addEllipse(moon, 34, 34);
        QPainterPath bite;
        bite.addEllipse(moon + QPointF(-14, -8), 30, 30);
        QRadialGradient shade(moon + QPointF(14, 6), 40);
        shade.setColorAt(0, kMoonLight);
        shade.setColorAt(1, kMoonShade);
        p.setPen(Qt::NoPen);
        p.setBrush(shade);
        p.drawPath(disc.subtracted(bite));

        const Profile rocks = jaggedProfile(600, { { 5, 60, 0.6 }, { 9, 26, 1.4 } }, { { 31, 3, 0.2 } });
        p.save();
        p.translate(area.left(), 0);
        paintRidge(p, rocks, kVoidRock, kVoidRock, kVoidRim, 1.5);
        p.restore();
    }

    void paintPanelText(QPainter &p, const QRectF &area, const PanelLook &look)
    {
        const QPointF centre(area.center().x(), kLabelY);
        const QString label = QString::fromLatin1(look.label);
        const QPainterPath text = centredText(label, fittedFont(label, kLabelSize, kLabelMaxWidth), centre);
        QLinearGradient fill(0, kLabelY - kLabelSize / 2, 0, kLabelY + kLabelSize / 2);
        fill.setColorAt(0, look.light);
        fill.setColorAt(1, look.deep);
        paintGlowingText(p, text, fill, kTextInk, look.glow, 22);

        const QPainterPath mood
            = centredText(QString::fromLatin1(look.mood), displayFont(kMoodSize), QPointF(area.center().x(), kMoodY));
        paintGlowingText(p, mood, look.light, kTextInk, faded(look.glow, 110), 10);
    }

    void paintPanel(QPainter &p, int index)
    {
        const QRectF area = panelRect(index);
        const PanelLook &look = kPanels[index];
        p.save();
        p.setClipRect(area);
        if (index == 2) {
            paintVoid(p, area);
        } else {
            p.save();
            p.translate(area.left() + look.sceneryShift, 0);
            paintScenery(p, index == 0 ? Scenery::Dawn : Scenery::Storm);
            p.restore();
        }
        QLinearGradient vignette(area.topLeft(), area.topRight());
        vignette.setColorAt(0, kPanelVignette);
        vignette.setColorAt(0.18, faded(kPanelVignette, 0));
        vignette.setColorAt(0.82, faded(kPanelVignette, 0));
        vignette.setColorAt(1, kPanelVignette);
        p.fillRect(area, vignette);
        QLinearGradient floor(0, kLabelY - 80, 0, kSceneHeight);
        floor.setColorAt(0, faded(kPanelVignette, 0));
        floor.setColorAt(1, kPanelVignette);
        p.fillRect(area, floor);

        const QSizeF hero = QSizeF(heroSize(look.hero)) * kPanelHeroScale;
        softGlow(
            p, QPointF(area.center().x(), kPanelHeroY), hero.width() * 0.7, hero.height() * 0.9, faded(look.glow, 90));
        p.save();
        p.translate(area.center().x() - hero.width() / 2, kPanelHeroY - hero.height() / 2);
        p.scale(kPanelHeroScale, kPanelHeroScale);
        paintHero(p, look.hero);
        p.restore();
        paintPanelText(p, area, look);
        p.restore();
    }

    void paintTitle(QPainter &p, const QPointF &centre, qreal size, qreal maxWidth)
    {
        const QString title = QStringLiteral("Aerolume");
        const QPainterPath text = centredText(title, fittedFont(title, size, maxWidth), centre);
        const QRectF box = text.boundingRect();
        QLinearGradient fill(box.topLeft(), box.bottomLeft());
        fill.setColorAt(0, kTitleLight);
        fill.setColorAt(0.55, kTitleGold);
        fill.setColorAt(1, kTitleAmber);
        paintGlowingText(p, text, fill, kTextInk, kTitleGlow, box.height() * 0.45);
    }

    void paintDividers(QPainter &p)
    {
        for (int x : kDividers) {
            p.fillRect(QRect(x - 1, 0, 1, kSceneHeight), kDividerShadow);
            p.fillRect(QRect(x + 1, 0, 1, kSceneHeight), kDividerShadow);
            p.fillRect(QRect(x, 0, 1, kSceneHeight), kDividerLine);
        }
    }

    void paintMenu(QPainter &p)
    {
        for (int i = 0; i < 3; ++i)
            paintPanel(p, i);
        const QRectF middle = panelRect(1);
        paintTitle(p, QPointF(middle.center().x(), kTitleY), kTitleSize, kTitleMaxWidth);
        paintGlowingText(p,
            centredText(
                QStringLiteral("choose your sky"), displayFont(kTaglineSize), QPointF(middle.center().x(), kTaglineY)),
            kTaglineColour, kTextInk, faded(kTitleGlow, 90), 10);
        p.setRenderHint(QPainter::Antialiasing, false);
        paintDividers(p);
    }

    // Credits: a dusk sky over the cloud sea, with a quiet dark card where the game
    // writes the final score.
    const QGradientStops kDuskSky { { 0.0, QColor(10, 8, 30) }, { 0.35, QColor(34, 22, 70) },
        { 0.65, QColor(110, 60, 120) }, { 0.85, QColor(220, 120, 120) }, { 1.0, QColor(255, 180, 130) } };
    const QColor kDuskStar(255, 240, 250, 200);
    const QColor kDuskCloudTop(255, 200, 190);
    const QColor kDuskCloudBottom(120, 70, 130);
    const QColor kCardFill(8, 4, 22, 200);
    const QColor kCardBorder(255, 210, 150, 140);
    const QRectF kScoreCard(70, 150, 460, 130);
    const QColor kThanksLight(255, 240, 246);
    const QColor kThanksDeep(255, 150, 190);
    const QColor kThanksGlow(255, 130, 180, 140);
    const QColor kCreditColour(236, 226, 255, 235);
    const QColor kCreditGlow(160, 120, 255, 90);
    constexpr qreal kThanksY = 400;
    constexpr qreal kThanksSize = 58;
    constexpr qreal kCreditSize = 23;
    constexpr qreal kCreditFirstY = 462;
    constexpr qreal kCreditSpacing = 34;
    constexpr int kDuskClouds = 9;
    constexpr quint32 kDuskSeed = 0x7001u;

    struct FormationFlyer {
        Hero hero;
        QPointF topLeft;
        qreal scale;
    };
    const FormationFlyer kFormation[]
        = { { Hero::Ombrel, QPointF(600, 300), 1.05 }, { Hero::Kestra, QPointF(640, 225), 1.15 },
              { Hero::Sorla, QPointF(585, 150), 1.1 }, { Hero::Aurelle, QPointF(760, 190), 1.45 } };

    const char *const kCreditLines[] = { "Design, code, art and sound: the Aerolume team",
        "Lettering: Leckerli One by Gesine Todt, SIL Open Font License 1.1", "Made with Qt" };

    void paintDuskBackdrop(QPainter &p)
    {
        fillSky(p, QRectF(0, 0, kSceneWidth, kSceneHeight), kDuskSky);
        paintStars(p, QRectF(0, 0, kSceneWidth, 360), 110, kDuskSeed, kDuskStar, 1.3);
        softGlow(p, QPointF(800, 640), 520, 200, faded(kThanksDeep, 110));
        QRandomGenerator rng(kDuskSeed);
        for (int i = 0; i < kDuskClouds; ++i) {
            const QPointF base((i + uniform(rng, 0, 0.6)) * kSceneWidth / (kDuskClouds - 1), uniform(rng, 640, 660));
            paintCloud(p, base, uniform(rng, 200, 300), kDuskCloudTop, kDuskCloudBottom, rng.generate());
        }
    }

    void paintScoreCard(QPainter &p)
    {
        softGlow(p, kScoreCard.center(), kScoreCard.width() * 0.62, kScoreCard.height() * 0.8, faded(kCardFill, 150));
        p.setPen(QPen(kCardBorder, 1.5));
        p.setBrush(kCardFill);
        p.drawRoundedRect(kScoreCard, 18, 18);
    }

    void paintFormation(QPainter &p)
    {
        for (const FormationFlyer &flyer : kFormation) {
            p.save();
            p.translate(flyer.topLeft);
            p.scale(flyer.scale, flyer.scale);
            paintHero(p, flyer.hero);
            p.restore();
        }
    }

    void paintCredits(QPainter &p)
    {
        paintDuskBackdrop(p);
        paintTitle(p, QPointF(kSceneWidth / 2.0, kTitleY), kTitleSize + 10, kSceneWidth);
        paintScoreCard(p);
        paintFormation(p);
        QLinearGradient thanksFill(0, kThanksY - kThanksSize / 2, 0, kThanksY + kThanksSize / 2);
        thanksFill.setColorAt(0, kThanksLight);
        thanksFill.setColorAt(1, kThanksDeep);
        paintGlowingText(p,
            centredText(
                QStringLiteral("Thanks for playing!"), displayFont(kThanksSize), QPointF(kSceneWidth / 2.0, kThanksY)),
            thanksFill, kTextInk, kThanksGlow, 20);
        qreal y = kCreditFirstY;
        for (const char *line : kCreditLines) {
            paintGlowingText(p,
                centredText(QString::fromUtf8(line), displayFont(kCreditSize), QPointF(kSceneWidth / 2.0, y)),
                kCreditColour, kTextInk, kCreditGlow, 8);
            y += kCreditSpacing;
        }
    }

    bool writeScreen(const QString &path, void (*paint)(QPainter &))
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

bool writeScreens(const QDir &imageDir)
{
    bool ok = writeScreen(imageDir.filePath("ManeMenu.png"), paintMenu);
    ok = writeScreen(imageDir.filePath("Credits.png"), paintCredits) && ok;
    return ok;
}

} // namespace art

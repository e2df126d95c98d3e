// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The menu and the credits pictures.
#include "artsets.h"
#include "heroes.h"
#include "menubands.h"
#include "sceneries.h"

#include <QLinearGradient>
#include <QRadialGradient>

#include <cmath>

namespace art {

namespace {
    // Menu: three panels, one per difficulty; the game splits clicks near the divider lines.
    const QColor DividerLine(255, 236, 170);
    const QColor DividerShadow(14, 8, 26);
    constexpr qreal PanelHeroScale = 2.5;
    constexpr qreal PanelHeroY = 330;
    constexpr qreal LabelY = 530;
    constexpr qreal LabelSize = 66;
    constexpr qreal LabelMaxWidth = 290;
    constexpr qreal MoodSize = 24;
    constexpr qreal MoodY = 585;
    constexpr qreal TitleY = 80;
    constexpr qreal TitleMaxWidth = 300;
    constexpr qreal TitleSize = 90;
    constexpr qreal TaglineY = 150;
    constexpr qreal TaglineSize = 24;
    const QColor PanelVignette(6, 4, 18, 170);
    const QColor TextInk(30, 12, 40, 220);
    const QColor TitleLight(255, 250, 220);
    const QColor TitleGold(255, 200, 80);
    const QColor TitleAmber(230, 120, 40);
    const QColor TitleGlow(255, 190, 90, 150);
    const QColor TaglineColour(255, 236, 220, 230);

    // The look of one menu panel. The label is filled from light at the top to deep at the bottom,
    // and the mood line is plain light. The glow keeps its own alpha behind the label, while the
    // hero and the mood line pass it through faded with alphas of their own.
    struct PanelLook {
        Hero hero;
        const char *label;
        const char *mood;
        QColor light;
        QColor deep;
        QColor glow;
        // Moves the scenery's origin from the panel's left edge: -600 puts scenery column 600
        // there. For one period to cover the panel, the shift must lie between the panel's width
        // minus SceneWidth and 0. The nightmare panel does not read it.
        qreal sceneryShift;
    };

    // The rows stand in panel order, left to right, and share their index with panelRect.
    // paintPanel chooses the backdrop by that index too, so swapping rows alone would put a hero
    // and label before another panel's sky.
    const PanelLook Panels[] = {
        { Hero::Sorla, "Easy", "a gentle dawn", QColor(255, 236, 246), QColor(255, 110, 176),
            QColor(255, 120, 190, 160), -600 },
        { Hero::Kestra, "Hard", "ride the storm", QColor(236, 250, 255), QColor(80, 180, 255),
            QColor(90, 200, 255, 160), -520 },
        { Hero::Ombrel, "Nightmare", "into the dark", QColor(246, 236, 255), QColor(160, 100, 255),
            QColor(150, 90, 255, 170), 0 },
    };

    // The nightmare panel has no daylight scenery: a moonlit void instead.
    const QColor VoidTop(4, 2, 12);
    const QColor VoidBottom(40, 16, 70);
    const QColor VoidStar(230, 220, 255, 220);
    const QColor MoonLight(250, 244, 255);
    const QColor MoonShade(190, 170, 240);
    const QColor MoonGlow(170, 130, 255, 120);
    const QColor VoidRock(10, 4, 20);
    const QColor VoidRim(150, 100, 230, 170);
    // A fixed seed keeps the stars in place from run to run, which the comparison with the
    // committed pictures depends on. A new value means making the menu picture again.
    constexpr quint32 VoidSeed = 0x6003u;

    // The area of panel 0, 1 or 2, without the divider column between neighbours. With a border at
    // 266, the left panel covers columns 0 to 265 and the next begins at 267; column 266 is left
    // to paintDividers.
    QRectF panelRect(int index)
    {
        const qreal left = index == 0 ? 0 : MenuPanelBorders[index - 1] + 1;
        const qreal right = index == 2 ? SceneWidth : MenuPanelBorders[index];
        return QRectF(left, 0, right - left, SceneHeight);
    }

    // Measures the text once at the wanted size and shrinks the font in proportion if it is too
    // wide: 330 pixels at size 66 with room for 290 gives size 58. Text that fits keeps its size,
    // and empty text never reaches the division.
    QFont fittedFont(const QString &text, qreal size, qreal maxWidth)
    {
        const QPainterPath probe = centredText(text, displayFont(size), QPointF());
        const qreal width = probe.boundingRect().width();
        return displayFont(width > maxWidth ? size * maxWidth / width : size);
    }

    // The backdrop of the nightmare panel, painted back to front: sky, stars, moon, rocks. It sets
    // no clip itself and relies on the one paintPanel has set.
    void paintVoid(QPainter &p, const QRectF &area)
    {
        QLinearGradient sky(area.topLeft(), area.bottomLeft());
        sky.setColorAt(0, VoidTop);
        sky.setColorAt(1, VoidBottom);
        p.fillRect(area, sky);
        paintStars(p, area, 90, VoidSeed, VoidStar, 1.4);

        const QPointF moon = area.topLeft() + QPointF(area.width() * 0.72, 120);
        softGlow(p, moon, 120, 120, MoonGlow);
        QPainterPath disc;
        disc.addEllipse(moon, 34, 34);
        QPainterPath bite;
        // The bite's centre lies about 16 pixels up and left of the moon's, so it reaches past the
        // disc on that side. What remains is a crescent open to the upper left, about 20 pixels
        // thick at its widest. The gradient below is centred on that lit side.
        bite.addEllipse(moon + QPointF(-14, -8), 30, 30);
        QRadialGradient shade(moon + QPointF(14, 6), 40);
        shade.setColorAt(0, MoonLight);
        shade.setColorAt(1, MoonShade);
        p.setPen(Qt::NoPen);
        p.setBrush(shade);
        p.drawPath(disc.subtracted(bite));

        const Profile rocks = jaggedProfile(600, { { 5, 60, 0.6 }, { 9, 26, 1.4 } }, { { 31, 3, 0.2 } });
        p.save();
        // paintRidge is given no area, so the painter's origin is moved to the panel's left edge
        // first.
        p.translate(area.left(), 0);
        paintRidge(p, rocks, VoidRock, VoidRock, VoidRim, 1.5);
        p.restore();
    }

    void paintPanelText(QPainter &p, const QRectF &area, const PanelLook &look)
    {
        const QPointF centre(area.center().x(), LabelY);
        const QString label = QString::fromLatin1(look.label);
        const QPainterPath text = centredText(label, fittedFont(label, LabelSize, LabelMaxWidth), centre);
        // The gradient spans the nominal text size, from y 497 to 563, whatever size fittedFont
        // chose. A label that had to shrink therefore shows less of both end colours.
        QLinearGradient fill(0, LabelY - LabelSize / 2, 0, LabelY + LabelSize / 2);
        fill.setColorAt(0, look.light);
        fill.setColorAt(1, look.deep);
        paintGlowingText(p, text, fill, TextInk, look.glow, 22);

        const QPainterPath mood
            = centredText(QString::fromLatin1(look.mood), displayFont(MoodSize), QPointF(area.center().x(), MoodY));
        paintGlowingText(p, mood, look.light, TextInk, faded(look.glow, 110), 10);
    }

    // Paints one panel from back to front: backdrop, darkened sides and foot, hero, then text. The
    // hero and the text come after the darkening so that it does not dull them.
    void paintPanel(QPainter &p, int index)
    {
        const QRectF area = panelRect(index);
        const PanelLook &look = Panels[index];
        p.save();
        // Sceneries and glows reach beyond the panel. The clip keeps them off its neighbours, and
        // the restore at the end lifts it before the next panel.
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
        vignette.setColorAt(0, PanelVignette);
        // The inner stops are the same colour at alpha 0, so the middle 64 % of the panel stays as
        // painted and the shade fades without changing hue.
        vignette.setColorAt(0.18, faded(PanelVignette, 0));
        vignette.setColorAt(0.82, faded(PanelVignette, 0));
        vignette.setColorAt(1, PanelVignette);
        p.fillRect(area, vignette);
        // Above its start at y 450 the gradient continues its first, transparent colour, so
        // filling the whole area darkens only the part behind the text.
        QLinearGradient floor(0, LabelY - 80, 0, SceneHeight);
        floor.setColorAt(0, faded(PanelVignette, 0));
        floor.setColorAt(1, PanelVignette);
        p.fillRect(area, floor);

        const QSizeF hero = QSizeF(heroSize(look.hero)) * PanelHeroScale;
        softGlow(
            p, QPointF(area.center().x(), PanelHeroY), hero.width() * 0.7, hero.height() * 0.9, faded(look.glow, 90));
        p.save();
        // The move comes before the scaling, so it is measured in picture pixels and centres the
        // enlarged hero on the glow. The other way round, the offset would itself grow 2.5 times.
        p.translate(area.center().x() - hero.width() / 2, PanelHeroY - hero.height() / 2);
        p.scale(PanelHeroScale, PanelHeroScale);
        paintHero(p, look.hero);
        p.restore();
        paintPanelText(p, area, look);
        p.restore();
    }

    // Unlike the panel labels, the gradient and the glow follow the measured outline, so they keep
    // their proportions when the title is shrunk: an outline 60 pixels high gets a glow width of
    // 27.
    void paintTitle(QPainter &p, const QPointF &centre, qreal size, qreal maxWidth)
    {
        const QString title = QStringLiteral("Aerolume");
        const QPainterPath text = centredText(title, fittedFont(title, size, maxWidth), centre);
        const QRectF box = text.boundingRect();
        QLinearGradient fill(box.topLeft(), box.bottomLeft());
        fill.setColorAt(0, TitleLight);
        fill.setColorAt(0.55, TitleGold);
        fill.setColorAt(1, TitleAmber);
        paintGlowingText(p, text, fill, TextInk, TitleGlow, box.height() * 0.45);
    }

    // Each border takes three columns: the bright line in the gap panelRect leaves, and a shadow
    // on the edge column of the panel at either side.
    void paintDividers(QPainter &p)
    {
        for (int x : MenuPanelBorders) {
            p.fillRect(QRect(x - 1, 0, 1, SceneHeight), DividerShadow);
            p.fillRect(QRect(x + 1, 0, 1, SceneHeight), DividerShadow);
            p.fillRect(QRect(x, 0, 1, SceneHeight), DividerLine);
        }
    }

    // The title and tagline wait until all three panels are done. They are not clipped, and a
    // panel painted later would cover whatever reaches over its edge.
    void paintMenu(QPainter &p)
    {
        for (int i = 0; i < 3; ++i)
            paintPanel(p, i);
        const QRectF middle = panelRect(1);
        paintTitle(p, QPointF(middle.center().x(), TitleY), TitleSize, TitleMaxWidth);
        paintGlowingText(p,
            centredText(
                QStringLiteral("choose your sky"), displayFont(TaglineSize), QPointF(middle.center().x(), TaglineY)),
            TaglineColour, TextInk, faded(TitleGlow, 90), 10);
        // The dividers are whole pixel columns and need no smoothing. The setting is not put back,
        // as nothing but the dividers follows on this painter.
        p.setRenderHint(QPainter::Antialiasing, false);
        paintDividers(p);
    }

    // Credits: a dusk sky over the cloud sea, with a quiet dark card where the game
    // writes the final score.
    const QGradientStops DuskSky { { 0.0, QColor(10, 8, 30) }, { 0.35, QColor(34, 22, 70) },
        { 0.65, QColor(110, 60, 120) }, { 0.85, QColor(220, 120, 120) }, { 1.0, QColor(255, 180, 130) } };
    const QColor DuskStar(255, 240, 250, 200);
    const QColor DuskCloudTop(255, 200, 190);
    const QColor DuskCloudBottom(120, 70, 130);
    const QColor CardFill(8, 4, 22, 200);
    const QColor CardBorder(255, 210, 150, 140);
    // Covers x 70 to 530 and y 150 to 280. The flyers' origins begin at x 585, which leaves the
    // card free for the score.
    const QRectF ScoreCard(70, 150, 460, 130);
    const QColor ThanksLight(255, 240, 246);
    const QColor ThanksDeep(255, 150, 190);
    const QColor ThanksGlow(255, 130, 180, 140);
    const QColor CreditColour(236, 226, 255, 235);
    const QColor CreditGlow(160, 120, 255, 90);
    constexpr qreal ThanksY = 400;
    constexpr qreal ThanksSize = 58;
    constexpr qreal CreditSize = 23;
    constexpr qreal CreditFirstY = 462;
    constexpr qreal CreditSpacing = 34;
    constexpr int DuskClouds = 9;
    constexpr quint32 DuskSeed = 0x7001u;

    // The position is in picture pixels and is not multiplied by the scale.
    struct FormationFlyer {
        Hero hero;
        QPointF topLeft;
        qreal scale;
    };
    // Painted in this order, so where flyers overlap the later one is in front.
    const FormationFlyer Formation[]
        = { { Hero::Ombrel, QPointF(600, 300), 1.05 }, { Hero::Kestra, QPointF(640, 225), 1.15 },
              { Hero::Sorla, QPointF(585, 150), 1.1 }, { Hero::Aurelle, QPointF(760, 190), 1.45 } };

    const char *const CreditLines[] = { "Design, code, art and sound: the Aerolume team",
        "Lettering: Leckerli One by Gesine Todt, SIL Open Font License 1.1", "Made with Qt" };

    void paintDuskBackdrop(QPainter &p)
    {
        fillSky(p, QRectF(0, 0, SceneWidth, SceneHeight), DuskSky);
        paintStars(p, QRectF(0, 0, SceneWidth, 360), 110, DuskSeed, DuskStar, 1.3);
        softGlow(p, QPointF(800, 640), 520, 200, faded(ThanksDeep, 110));
        // The clouds have a generator of their own, so changing the number of stars does not move
        // them. A new DuskSeed moves both.
        QRandomGenerator rng(DuskSeed);
        // One slot fewer than clouds: the last one rises from the right edge.
        paintCloudRow(p, rng, { DuskClouds, DuskClouds - 1, { 0, 0.6 }, { 640, 660 }, { 200, 300 } }, DuskCloudTop,
            DuskCloudBottom);
    }

    void paintScoreCard(QPainter &p)
    {
        // These are radii, not widths: about 285 by 104 against the card's half size of 230 by 65,
        // so a dark halo shows all around it.
        softGlow(p, ScoreCard.center(), ScoreCard.width() * 0.62, ScoreCard.height() * 0.8, faded(CardFill, 150));
        p.setPen(QPen(CardBorder, 1.5));
        p.setBrush(CardFill);
        p.drawRoundedRect(ScoreCard, 18, 18);
    }

    void paintFormation(QPainter &p)
    {
        for (const FormationFlyer &flyer : Formation) {
            p.save();
            p.translate(flyer.topLeft);
            p.scale(flyer.scale, flyer.scale);
            paintHero(p, flyer.hero);
            p.restore();
        }
    }

    // The backdrop must come first, since its sky fills the whole picture. The credit lines are
    // centred at y 462, 496 and 530; a further line would follow at 564.
    void paintCredits(QPainter &p)
    {
        paintDuskBackdrop(p);
        paintTitle(p, QPointF(SceneWidth / 2.0, TitleY), TitleSize + 10, SceneWidth);
        paintScoreCard(p);
        paintFormation(p);
        QLinearGradient thanksFill(0, ThanksY - ThanksSize / 2, 0, ThanksY + ThanksSize / 2);
        thanksFill.setColorAt(0, ThanksLight);
        thanksFill.setColorAt(1, ThanksDeep);
        paintGlowingText(p,
            centredText(
                QStringLiteral("Thanks for playing!"), displayFont(ThanksSize), QPointF(SceneWidth / 2.0, ThanksY)),
            thanksFill, TextInk, ThanksGlow, 20);
        qreal y = CreditFirstY;
        for (const char *line : CreditLines) {
            paintGlowingText(p,
                centredText(QString::fromUtf8(line), displayFont(CreditSize), QPointF(SceneWidth / 2.0, y)),
                CreditColour, TextInk, CreditGlow, 8);
            y += CreditSpacing;
        }
    }

    // Paints one scene-sized picture with the given function and returns whether it was saved.
    bool writeScreen(const QString &path, void (*paint)(QPainter &))
    {
        QImage image = opaqueCanvas(QSize(SceneWidth, SceneHeight));
        {
            // The inner block ends the painter before the image is handed on: painting must be
            // finished by the time the pixels are saved.
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            paint(p);
        }
        return saveOpaque(image, path);
    }
} // namespace

bool writeScreens(const QDir &imageDir)
{
    // The menu is the game's first picture: raw pixels (PPM) are read at once,
    // where a PNG must be inflated and unfiltered first.
    bool ok = writeScreen(imageDir.filePath(QStringLiteral("ManeMenu.ppm")), paintMenu);
    // The call stands before ok, so the credits are still written when the menu has failed, and
    // the result is true only if both were saved.
    ok = writeScreen(imageDir.filePath(QStringLiteral("Credits.png")), paintCredits) && ok;
    return ok;
}

} // namespace art

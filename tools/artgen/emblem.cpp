// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The Aerolume emblem: a golden wing of light on a night-blue medallion.
#include "artsets.h"
#include "paintkit.h"

#include <QImageWriter>
#include <QLinearGradient>
#include <QRadialGradient>

#include <cmath>

namespace art {

namespace {
    constexpr int WindowIconSide = 32;
    constexpr int IconSides[] = { 32, 48, 128 };
    constexpr int IcoSide = 128;
    // Below this size the small stars and the inner ring would only blur the shape.
    constexpr int DetailedFrom = 48;

    const QColor NightCentre(74, 44, 150);
    const QColor NightEdge(16, 10, 44);
    const QColor RingLight(255, 240, 170);
    const QColor RingDeep(214, 130, 40);
    const QColor SunGlow(255, 200, 110, 170);
    const QColor FeatherLight(255, 252, 236);
    const QColor FeatherGold(255, 206, 90);
    const QColor FeatherAmber(240, 130, 50);
    const QColor Starlight(255, 250, 230);
    const QColor InnerRing(255, 220, 160, 90);

    // Wing tips in fractions of the icon side, from the longest feather down.
    const QPointF FeatherTips[] = { QPointF(0.84, 0.2), QPointF(0.82, 0.4), QPointF(0.74, 0.58) };
    const QPointF FeatherRoot(0.24, 0.74);
    // How far a feather bows out, as a share of its length.
    constexpr qreal FeatherBulge = 0.16;
    const QPointF DetailStars[] = { QPointF(0.3, 0.3), QPointF(0.42, 0.2), QPointF(0.22, 0.48) };

    // All measures are fractions of side, so one drawing serves every icon size. Only the detailed
    // flag changes the design: without it the ring and the star grow thicker and the fine parts
    // are left out.
    void paintEmblem(QPainter &p, qreal side, bool detailed)
    {
        const QPointF centre(side / 2, side / 2);
        const qreal radius = side * 0.47;
        // The plain version needs a heavier ring to stay visible: at 32 pixels it is 2.4 wide,
        // where the detailed share would give only 1.6.
        const qreal ringWidth = side * (detailed ? 0.05 : 0.075);

        QRadialGradient night(centre - QPointF(0, side * 0.12), radius);
        night.setColorAt(0, NightCentre);
        night.setColorAt(1, NightEdge);
        QLinearGradient ring(0, 0, side, side);
        ring.setColorAt(0, RingLight);
        ring.setColorAt(1, RingDeep);
        p.setPen(QPen(QBrush(ring), ringWidth));
        p.setBrush(night);
        // A pen straddles its path, so the ellipse is drawn half a ring width inside radius and
        // the ring's outer edge lands exactly on it.
        p.drawEllipse(centre, radius - ringWidth / 2, radius - ringWidth / 2);

        // From here to the restore, painting is clipped to the inner edge of the ring. The sun
        // glow alone would reach past the right side of the icon, and without the clip it would
        // wash over the ring.
        p.save();
        QPainterPath inside;
        inside.addEllipse(centre, radius - ringWidth, radius - ringWidth);
        p.setClipPath(inside);
        softGlow(p, QPointF(side * 0.66, side * 0.4), side * 0.42, side * 0.42, SunGlow);
        if (detailed) {
            p.setPen(QPen(InnerRing, side * 0.012));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(centre, radius - ringWidth * 2.2, radius - ringWidth * 2.2);
            for (const QPointF &star : DetailStars)
                sparkle(p, star * side, side * 0.035, Starlight);
        }
        const QPointF root = FeatherRoot * side;
        // The longest feather is painted first, so each shorter one lies over the one before it.
        // All three share one root.
        for (const QPointF &tipFraction : FeatherTips) {
            const QPointF tip = tipFraction * side;
            QLinearGradient shade(root, tip);
            shade.setColorAt(0, FeatherAmber);
            shade.setColorAt(0.5, FeatherGold);
            shade.setColorAt(1, FeatherLight);
            p.setPen(QPen(faded(FeatherAmber.darker(150), 160), side * 0.012));
            p.setBrush(shade);
            const QPointF along = tip - root;
            // Swapping the coordinates and negating one gives a vector square to the feather and
            // just as long, so the bulge scales with its length. For a side of 100 the first
            // feather runs (60, -54) and bows by (-8.64, -9.6), up and to the left.
            p.drawPath(featherPath(root, tip, QPointF(along.y(), -along.x()) * FeatherBulge, BladeCut));
        }
        sparkle(p, QPointF(side * 0.7, side * 0.24), side * (detailed ? 0.09 : 0.12), Starlight);
        p.restore();
    }

    QImage emblem(int side)
    {
        // A side of 32 gets the plain design; 48 and 128 get the detailed one.
        return renderSmooth(QSize(side, side), [side](QPainter &p) { paintEmblem(p, side, side >= DetailedFrom); });
    }

    bool writeIco(const QImage &image, const QString &path)
    {
        // The format is named outright instead of being taken from the file name. Writing relies
        // on Qt's ICO image plugin and returns false without it.
        QImageWriter writer(path, "ico");
        return writer.write(straightAlpha(image));
    }
} // namespace

bool writeEmblems(const QDir &imageDir, const QDir &iconDir)
{
    // The window icon goes to the picture folder, the numbered icons and the .ico file to the icon
    // folder. A failed write does not stop the later ones, but it makes the result false.
    bool ok = saveTransparent(emblem(WindowIconSide), imageDir.filePath(QStringLiteral("WindowIcon.png")));
    for (int side : IconSides)
        ok = saveTransparent(emblem(side), iconDir.filePath(QStringLiteral("aerolume-%1.png").arg(side))) && ok;
    ok = writeIco(emblem(IcoSide), iconDir.filePath(QStringLiteral("aerolume.ico"))) && ok;
    return ok;
}

} // namespace art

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
    constexpr int kWindowIconSide = 32;
    constexpr int kIconSides[] = { 32, 48, 128 };
    constexpr int kIcoSide = 128;
    // Below this size the small stars and the inner ring would only blur the shape.
    constexpr int kDetailedFrom = 48;

    const QColor kNightCentre(74, 44, 150);
    const QColor kNightEdge(16, 10, 44);
    const QColor kRingLight(255, 240, 170);
    const QColor kRingDeep(214, 130, 40);
    const QColor kSunGlow(255, 200, 110, 170);
    const QColor kFeatherLight(255, 252, 236);
    const QColor kFeatherGold(255, 206, 90);
    const QColor kFeatherAmber(240, 130, 50);
    const QColor kStarlight(255, 250, 230);
    const QColor kInnerRing(255, 220, 160, 90);

    // Wing tips in fractions of the icon side, from the longest feather down.
    const QPointF kFeatherTips[] = { QPointF(0.84, 0.2), QPointF(0.82, 0.4), QPointF(0.74, 0.58) };
    const QPointF kFeatherRoot(0.24, 0.74);
    const QPointF kDetailStars[] = { QPointF(0.3, 0.3), QPointF(0.42, 0.2), QPointF(0.22, 0.48) };

    QPainterPath feather(const QPointF &root, const QPointF &tip, qreal bulge)
    {
        const QPointF along = tip - root;
        const QPointF normal(along.y(), -along.x());
        QPainterPath path(root);
        path.quadTo(root + along * 0.5 + normal * bulge, tip);
        path.quadTo(root + along * 0.6 + normal * (bulge * 0.15), root);
        path.closeSubpath();
        return path;
    }

    void paintEmblem(QPainter &p, qreal side, bool detailed)
    {
        const QPointF centre(side / 2, side / 2);
        const qreal radius = side * 0.47;
        const qreal ringWidth = side * (detailed ? 0.05 : 0.075);

        QRadialGradient night(centre - QPointF(0, side * 0.12), radius);
        night.setColorAt(0, kNightCentre);
        night.setColorAt(1, kNightEdge);
        QLinearGradient ring(0, 0, side, side);
        ring.setColorAt(0, kRingLight);
        ring.setColorAt(1, kRingDeep);
        p.setPen(QPen(QBrush(ring), ringWidth));
        p.setBrush(night);
        p.drawEllipse(centre, radius - ringWidth / 2, radius - ringWidth / 2);

        p.save();
        QPainterPath inside;
        inside.addEllipse(centre, radius - ringWidth, radius - ringWidth);
        p.setClipPath(inside);
        softGlow(p, QPointF(side * 0.66, side * 0.4), side * 0.42, side * 0.42, kSunGlow);
        if (detailed) {
            p.setPen(QPen(kInnerRing, side * 0.012));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(centre, radius - ringWidth * 2.2, radius - ringWidth * 2.2);
            for (const QPointF &star : kDetailStars)
                sparkle(p, star * side, side * 0.035, kStarlight);
        }
        const QPointF root = kFeatherRoot * side;
        for (const QPointF &tipFraction : kFeatherTips) {
            const QPointF tip = tipFraction * side;
            QLinearGradient shade(root, tip);
            shade.setColorAt(0, kFeatherAmber);
            shade.setColorAt(0.5, kFeatherGold);
            shade.setColorAt(1, kFeatherLight);
            p.setPen(QPen(faded(kFeatherAmber.darker(150), 160), side * 0.012));
            p.setBrush(shade);
            p.drawPath(feather(root, tip, 0.16));
        }
        sparkle(p, QPointF(side * 0.7, side * 0.24), side * (detailed ? 0.09 : 0.12), kStarlight);
        p.restore();
    }

    QImage emblem(int side)
    {
        return renderSmooth(QSize(side, side), [side](QPainter &p) { paintEmblem(p, side, side >= kDetailedFrom); });
    }

    bool writeIco(const QImage &image, const QString &path)
    {
        QImageWriter writer(path, "ico");
        return writer.write(image.convertToFormat(QImage::Format_ARGB32));
    }
} // namespace

bool writeEmblems(const QDir &imageDir, const QDir &iconDir)
{
    bool ok = saveTransparent(emblem(kWindowIconSide), imageDir.filePath("WindowIcon.png"));
    for (int side : kIconSides)
        ok = saveTransparent(emblem(side), iconDir.filePath(QStringLiteral("aerolume-%1.png").arg(side))) && ok;
    ok = writeIco(emblem(kIcoSide), iconDir.filePath("aerolume.ico")) && ok;
    return ok;
}

} // namespace art

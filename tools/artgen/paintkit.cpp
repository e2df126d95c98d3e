// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "paintkit.h"

#include <QFontDatabase>
#include <QRadialGradient>

#include <algorithm>

namespace art {

namespace {
    // A glow that falls off roughly like a Gaussian reads as light rather than as a disc.
    constexpr qreal kGlowFalloff[][2] = { { 0.0, 1.0 }, { 0.2, 0.72 }, { 0.45, 0.32 }, { 0.7, 0.1 }, { 1.0, 0.0 } };
    constexpr int kGlowStrokeLayers = 5;
    constexpr qreal kGlowStrokeSpread = 1.1;
    constexpr qreal kGlowStrokeLayerOpacity = 0.16;
    constexpr qreal kStrokeCoreRatio = 0.45;
    constexpr qreal kSparkleGlowScale = 1.6;
    constexpr int kSparkleGlowAlpha = 110;
    constexpr int kTextGlowLayers = 6;
    constexpr qreal kTextOutlineWidthRatio = 0.035;

    QString g_displayFamily;

    QImage argb(const QImage &image) { return image.convertToFormat(QImage::Format_ARGB32); }
} // namespace

QImage transparentCanvas(const QSize &size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

QImage opaqueCanvas(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
}

bool saveTransparent(const QImage &image, const QString &path) { return argb(image).save(path, "PNG"); }

bool saveOpaque(const QImage &image, const QString &path)
{
    return image.convertToFormat(QImage::Format_RGB888).save(path, "PNG");
}

QImage renderSmooth(const QSize &size, const PaintFn &paint)
{
    QImage large = transparentCanvas(size * kSupersample);
    {
        QPainter p(&large);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(kSupersample, kSupersample);
        paint(p);
    }
    return large.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void paintWrapped(QPainter &p, int period, const PaintFn &paint)
{
    for (int copy = -1; copy <= 1; ++copy) {
        p.save();
        p.translate(copy * period, 0);
        paint(p);
        p.restore();
    }
}

QColor mix(const QColor &a, const QColor &b, qreal t)
{
    const auto lerp = [t](int x, int y) { return qRound(x + (y - x) * t); };
    return QColor(
        lerp(a.red(), b.red()), lerp(a.green(), b.green()), lerp(a.blue(), b.blue()), lerp(a.alpha(), b.alpha()));
}

QColor faded(const QColor &colour, int alpha)
{
    QColor c = colour;
    c.setAlpha(std::clamp(alpha, 0, 255));
    return c;
}

qreal uniform(QRandomGenerator &rng, qreal low, qreal high) { return low + rng.bounded(high - low); }

void softGlow(QPainter &p, const QPointF &centre, qreal rx, qreal ry, const QColor &colour)
{
    p.save();
    p.translate(centre);
    p.scale(1.0, ry / rx);
    QRadialGradient gradient(QPointF(0, 0), rx);
    for (const auto &stop : kGlowFalloff)
        gradient.setColorAt(stop[0], faded(colour, qRound(colour.alpha() * stop[1])));
    p.setPen(Qt::NoPen);
    p.setBrush(gradient);
    p.drawEllipse(QPointF(0, 0), rx, rx);
    p.restore();
}

void glowStroke(QPainter &p, const QPainterPath &path, const QColor &glow, const QColor &core, qreal width)
{
    p.save();
    p.setBrush(Qt::NoBrush);
    for (int layer = kGlowStrokeLayers; layer >= 1; --layer) {
        QPen pen(faded(glow, qRound(glow.alpha() * kGlowStrokeLayerOpacity)), width * (1 + layer * kGlowStrokeSpread));
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        p.setPen(pen);
        p.drawPath(path);
    }
    QPen body(glow, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(body);
    p.drawPath(path);
    QPen centreLine(core, width * kStrokeCoreRatio, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(centreLine);
    p.drawPath(path);
    p.restore();
}

void sparkle(QPainter &p, const QPointF &centre, qreal radius, const QColor &colour)
{
    softGlow(p, centre, radius * kSparkleGlowScale, radius * kSparkleGlowScale, faded(colour, kSparkleGlowAlpha));
    QPainterPath star;
    star.moveTo(centre.x(), centre.y() - radius);
    star.quadTo(centre, QPointF(centre.x() + radius, centre.y()));
    star.quadTo(centre, QPointF(centre.x(), centre.y() + radius));
    star.quadTo(centre, QPointF(centre.x() - radius, centre.y()));
    star.quadTo(centre, QPointF(centre.x(), centre.y() - radius));
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(star);
    p.restore();
}

QPainterPath heartPath(const QPointF &centre, qreal width)
{
    const auto at = [&](qreal x, qreal y) { return centre + QPointF(x * width, y * width); };
    QPainterPath heart;
    heart.moveTo(at(0, 0.42));
    heart.cubicTo(at(-0.12, 0.32), at(-0.5, 0.1), at(-0.5, -0.15));
    heart.cubicTo(at(-0.5, -0.42), at(-0.16, -0.5), at(0, -0.26));
    heart.cubicTo(at(0.16, -0.5), at(0.5, -0.42), at(0.5, -0.15));
    heart.cubicTo(at(0.5, 0.1), at(0.12, 0.32), at(0, 0.42));
    heart.closeSubpath();
    return heart;
}

QImage alphaCapped(const QImage &image, int maxAlpha)
{
    QImage out = argb(image);
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            line[x] = qRgba(qRed(line[x]), qGreen(line[x]), qBlue(line[x]), std::min(qAlpha(line[x]), maxAlpha));
    }
    return out;
}

QImage paled(const QImage &image, qreal amount)
{
    QImage out = argb(image);
    const auto lighten = [amount](int channel) { return channel + qRound((255 - channel) * amount); };
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            line[x] = qRgba(lighten(qRed(line[x])), lighten(qGreen(line[x])), lighten(qBlue(line[x])), qAlpha(line[x]));
    }
    return out;
}

bool loadDisplayFont(const QString &fontFile)
{
    const int id = QFontDatabase::addApplicationFont(fontFile);
    if (id < 0)
        return false;
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty())
        return false;
    g_displayFamily = families.first();
    return true;
}

QFont displayFont(qreal pixelSize)
{
    QFont font(g_displayFamily);
    font.setPixelSize(qRound(pixelSize));
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QPainterPath centredText(const QString &text, const QFont &font, const QPointF &centre)
{
    QPainterPath path;
    path.addText(QPointF(0, 0), font, text);
    const QRectF box = path.boundingRect();
    path.translate(centre - box.center());
    return path;
}

void paintGlowingText(QPainter &p, const QPainterPath &text, const QBrush &fill, const QColor &outline,
    const QColor &glow, qreal glowWidth)
{
    p.save();
    p.setBrush(Qt::NoBrush);
    for (int layer = kTextGlowLayers; layer >= 1; --layer) {
        QPen pen(faded(glow, glow.alpha() / kTextGlowLayers), glowWidth * layer / kTextGlowLayers);
        pen.setJoinStyle(Qt::RoundJoin);
        p.setPen(pen);
        p.drawPath(text);
    }
    const qreal outlineWidth = text.boundingRect().height() * kTextOutlineWidthRatio;
    p.setPen(QPen(outline, outlineWidth * 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(text);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(text);
    p.restore();
}

} // namespace art

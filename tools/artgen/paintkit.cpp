// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "paintkit.h"

#include <QFontDatabase>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace art {

namespace {
    // A glow that falls off roughly like a Gaussian reads as light rather than as a disc.
    constexpr qreal GlowFalloff[][2] = { { 0.0, 1.0 }, { 0.2, 0.72 }, { 0.45, 0.32 }, { 0.7, 0.1 }, { 1.0, 0.0 } };
    // With these numbers the widest glow pen is 1 + 5 * 1.1 = 6.5 times the stroke width, and each
    // pass has 16 % of the glow colour's alpha, so opaque glow is laid on at alpha 41.
    constexpr int GlowStrokeLayers = 5;
    constexpr qreal GlowStrokeSpread = 1.1;
    constexpr qreal GlowStrokeLayerOpacity = 0.16;
    constexpr qreal StrokeCoreRatio = 0.45;
    constexpr qreal SparkleGlowScale = 1.6;
    constexpr int SparkleGlowAlpha = 110;
    constexpr int TextGlowLayers = 6;
    constexpr qreal TextOutlineWidthRatio = 0.035;

    // Set by loadDisplayFont() and read by displayFont(), so the font file has to be loaded before
    // any text is laid out. A failed load leaves the former value.
    QString g_displayFamily;

    // Rounds half up, exactly: Qt's own conversion approximates the reciprocal of
    // alpha on CPUs with SSE4.1, and the approximation differs from vendor to
    // vendor, which would make partly transparent pixels depend on the machine.
    int straightChannel(int premultiplied, int alpha) { return (2 * premultiplied * 255 + alpha) / (2 * alpha); }

    // The early return for alpha 0 keeps straightChannel() from dividing by zero. Red 64 at alpha
    // 128 becomes (2 * 64 * 255 + 128) / 256 = 128, the exact 127.5 rounded up.
    QRgb straightPixel(QRgb pixel)
    {
        const int alpha = qAlpha(pixel);
        if (alpha == 0)
            return 0;
        return qRgba(straightChannel(qRed(pixel), alpha), straightChannel(qGreen(pixel), alpha),
            straightChannel(qBlue(pixel), alpha), alpha);
    }
} // namespace

QImage transparentCanvas(const QSize &size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so the fill is needed before painting over it.
    image.fill(Qt::transparent);
    return image;
}

QImage opaqueCanvas(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
}

// An image already in straight ARGB32 comes back as it is. Everything else goes through
// premultiplied pixels, so that straightPixel() does the division by alpha and not Qt.
QImage straightAlpha(const QImage &image)
{
    if (image.format() == QImage::Format_ARGB32)
        return image;
    const QImage premultiplied = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage out(premultiplied.size(), QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        const auto *from = reinterpret_cast<const QRgb *>(premultiplied.constScanLine(y));
        auto *to = reinterpret_cast<QRgb *>(out.scanLine(y));
        std::transform(from, from + out.width(), to, straightPixel);
    }
    return out;
}

bool saveTransparent(const QImage &image, const QString &path) { return straightAlpha(image).save(path, "PNG"); }

bool saveOpaque(const QImage &image, const QString &path)
{
    // The file's name says its format: PNG, or PPM for raw pixels.
    return image.convertToFormat(QImage::Format_RGB888).save(path);
}

// The callback paints in the coordinates of the final size; the painter's scale spreads them over
// the larger canvas, and scaling that down averages the extra pixels into smooth edges.
QImage renderSmooth(const QSize &size, const PaintFn &paint)
{
    QImage large = transparentCanvas(size * Supersample);
    {
        // The painter lives in its own block so that it has finished with the canvas before the
        // canvas is scaled.
        QPainter p(&large);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(Supersample, Supersample);
        paint(p);
    }
    return large.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// Paints the same thing one period to the left, in place and one period to the right, so what
// crosses one edge comes in at the other: a mark at period + 10 also lands at 10. The callback
// runs three times and must paint alike each time, so random draws belong before the call or need
// a fresh seed inside it. Shapes may reach at most one period past an edge.
void paintWrapped(QPainter &p, int period, const PaintFn &paint)
{
    for (int copy = -1; copy <= 1; ++copy) {
        p.save();
        p.translate(copy * period, 0);
        paint(p);
        p.restore();
    }
}

// Blends each channel, alpha included: 10 and 20 at t = 0.25 give 12.5, rounded to 13. Nothing
// clamps t, so it has to stay within 0 to 1.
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

QPointF drawnPoint(QRandomGenerator &rng, const Span &x, const Span &y)
{
    // Two statements fix the order of the draws, y before x. As constructor arguments their order
    // would be up to the compiler, and one seed could give different pictures.
    const qreal drawnY = uniform(rng, y.low, y.high);
    const qreal drawnX = uniform(rng, x.low, x.high);
    return QPointF(drawnX, drawnY);
}

void softGlow(QPainter &p, const QPointF &centre, qreal rx, qreal ry, const QColor &colour)
{
    p.save();
    p.translate(centre);
    // A circle of radius rx is squashed into the ellipse, and the gradient with it: rx 40 and ry
    // 10 scale y by 0.25. rx must not be 0.
    p.scale(1.0, ry / rx);
    QRadialGradient gradient(QPointF(0, 0), rx);
    for (const auto &stop : GlowFalloff)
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
    // Widest pen first: a width of 10 gives 65, 54, 43, 32 and 21. The passes overlap near the
    // path, so the glow is densest there and thins outwards.
    for (int layer = GlowStrokeLayers; layer >= 1; --layer) {
        QPen pen(faded(glow, qRound(glow.alpha() * GlowStrokeLayerOpacity)), width * (1 + layer * GlowStrokeSpread));
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        p.setPen(pen);
        p.drawPath(path);
    }
    QPen body(glow, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(body);
    p.drawPath(path);
    QPen centreLine(core, width * StrokeCoreRatio, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(centreLine);
    p.drawPath(path);
    p.restore();
}

void sparkle(QPainter &p, const QPointF &centre, qreal radius, const QColor &colour)
{
    softGlow(p, centre, radius * SparkleGlowScale, radius * SparkleGlowScale, faded(colour, SparkleGlowAlpha));
    QPainterPath star;
    star.moveTo(centre.x(), centre.y() - radius);
    // The centre is the control point of all four curves, which pulls the sides inwards and leaves
    // four sharp points.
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
    // Positions are fractions of the width with y downwards: at width 100 the lower tip is 42
    // below the centre and the notch 26 above it. The right half mirrors the left, so change both
    // together.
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

QPainterPath featherPath(const QPointF &root, const QPointF &tip, const QPointF &side, const FeatherCut &cut)
{
    const QPointF along = tip - root;
    QPainterPath feather(root + side * cut.rootSpread);
    // Out along the edge bowed towards `side`, then back from the tip along the inner edge, whose
    // bow is `side` times innerBow. The root ends lie rootSpread to either side of the root.
    feather.quadTo(root + along * cut.outerBowAt + side, tip);
    feather.quadTo(root + along * cut.innerBowAt + side * cut.innerBow, root - side * cut.rootSpread);
    feather.closeSubpath();
    return feather;
}

// The normal to the feather, cut to halfWidth: from (0, 0) to (30, 40) with halfWidth 10 it is
// (-40, 30) / 50 * 10 = (-8, 6). Root and tip must differ, or the length is 0; a negative
// halfWidth gives the other side.
QPointF featherSide(const QPointF &root, const QPointF &tip, qreal halfWidth)
{
    const QPointF along = tip - root;
    const QPointF normal(-along.y(), along.x());
    const qreal length = std::hypot(along.x(), along.y());
    return normal / length * halfWidth;
}

// Empty radii leave out the white, and its rim with it, or the pupil. The painter's pen and brush
// are not restored afterwards.
void paintEye(QPainter &p, const Eye &eye)
{
    p.setPen(eye.rim);
    if (!eye.whiteRadii.isEmpty()) {
        p.setBrush(eye.white);
        p.drawEllipse(eye.centre, eye.whiteRadii.width(), eye.whiteRadii.height());
    }
    p.setPen(Qt::NoPen);
    p.setBrush(eye.iris);
    p.drawEllipse(eye.irisCentre, eye.irisRadii.width(), eye.irisRadii.height());
    if (!eye.pupilRadii.isEmpty()) {
        p.setBrush(eye.pupil);
        p.drawEllipse(eye.irisCentre, eye.pupilRadii.width(), eye.pupilRadii.height());
    }
    p.setBrush(eye.glint);
    p.drawEllipse(eye.glintCentre, eye.glintRadius, eye.glintRadius);
}

QImage alphaCapped(const QImage &image, int maxAlpha)
{
    // In straight alpha the cap can change alone without touching the colours. scanLine() detaches
    // the copy, so the caller's image stays as it was.
    QImage out = straightAlpha(image);
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            line[x] = qRgba(qRed(line[x]), qGreen(line[x]), qBlue(line[x]), std::min(qAlpha(line[x]), maxAlpha));
    }
    return out;
}

QImage paled(const QImage &image, qreal amount)
{
    QImage out = straightAlpha(image);
    // Moves a channel towards 255 by the given share: 55 at 0.5 becomes 155. Amounts belong within
    // 0 to 1, and alpha is kept.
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
    // The box is that of the glyph outlines, not of the font's line height, so the visible shape
    // is what gets centred.
    const QRectF box = path.boundingRect();
    path.translate(centre - box.center());
    return path;
}

void paintGlowingText(QPainter &p, const QPainterPath &text, const QBrush &fill, const QColor &outline,
    const QColor &glow, qreal glowWidth)
{
    p.save();
    p.setBrush(Qt::NoBrush);
    for (int layer = TextGlowLayers; layer >= 1; --layer) {
        QPen pen(faded(glow, glow.alpha() / TextGlowLayers), glowWidth * layer / TextGlowLayers);
        pen.setJoinStyle(Qt::RoundJoin);
        p.setPen(pen);
        p.drawPath(text);
    }
    // The pen is twice the outline's width because the fill, painted last, covers its inner half:
    // text 100 high gets a pen of 7, of which 3.5 shows outside.
    const qreal outlineWidth = text.boundingRect().height() * TextOutlineWidthRatio;
    p.setPen(QPen(outline, outlineWidth * 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(text);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(text);
    p.restore();
}

} // namespace art

// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "gamefixture.h"

#include <QtTest>

#include <functional>
#include <iterator>

namespace {
const QRgb Ground = qRgb(0, 0, 0);
const QColor Probe(10, 200, 30);

// A beam painted onto a black canvas a little wider than the scene, with the
// shared pen at the width every frame after the first leaves it, and the hero
// drawn with its right edge and top at the given place.
struct BeamCanvas {
    BeamCanvas(MainWindow &w, int level, int heroRight, int heroTop)
        : window(w)
        , canvas(1100, 640)
    {
        startLevel(w, level);
        w.pen.setWidth(2);
        w.heroDrawX = heroRight - w.heroWidth;
        w.heroDrawY = heroTop;
        canvas.fill(QColor(Ground));
    }

    QImage paint(const QPixmap &beam, const std::function<void(QPainter &)> &setUp = {})
    {
        QPainter painter(&canvas);
        if (setUp)
            setUp(painter);
        switch (levelRow(window.level).beam) {
        case Beam::Love:
            window.drawLoveBeam(painter, beam);
            break;
        case Beam::Lightning:
            window.drawLightningBeam(window.pen, painter, beam);
            break;
        case Beam::Nightmare:
            window.drawNightmareBeam(window.pen, painter, beam);
            break;
        case Beam::Daymare:
            window.drawDaymareBeam(window.pen, painter, beam);
            break;
        }
        painter.end();
        return canvas.toImage();
    }

    MainWindow &window;
    QPixmap canvas;
};

QPixmap solid(QSize size)
{
    QPixmap picture(size);
    picture.fill(Probe);
    return picture;
}

QPixmap invisible(QSize size)
{
    QPixmap picture(size);
    picture.fill(Qt::transparent);
    return picture;
}

// Columns in [from, to] of a row that show the probe picture.
bool rowShowsProbe(const QImage &image, int y, int from, int to)
{
    for (int x = from; x <= to; ++x)
        if (image.pixel(x, y) != Probe.rgb())
            return false;
    return true;
}

bool areaIsGround(const QImage &image, const QRect &area)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixel(x, y) != Ground)
                return false;
    return true;
}

// A row of a line beam as the scene shows it. An opaque line shows its own
// colour exactly; a translucent one is blended over what lies below, which
// Qt's raster code may round one step either way.
struct ShownRow {
    QRgb colour;
    bool blended;
};

ShownRow opaque(int red, int green, int blue) { return { qRgb(red, green, blue), false }; }
ShownRow blended(int red, int green, int blue) { return { qRgb(red, green, blue), true }; }

bool withinOneStep(QRgb actual, QRgb expected)
{
    return std::abs(qRed(actual) - qRed(expected)) <= 1 && std::abs(qGreen(actual) - qGreen(expected)) <= 1
        && std::abs(qBlue(actual) - qBlue(expected)) <= 1;
}

bool shows(QRgb actual, const ShownRow &expected)
{
    return expected.blended ? withinOneStep(actual, expected.colour) : actual == expected.colour;
}
// A ground of many colours, so that a translucent line blends differently in
// every column and row.
QPixmap patternedGround(QSize size)
{
    QImage ground(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            ground.setPixel(x, y, qRgb((x * 7) & 255, (y * 3) & 255, (x ^ y) & 255));
    return QPixmap::fromImage(ground);
}

// The line beam's lines as the plain way paints them: each a stroked line of
// its group's colour with the given pen, on a painter set up alike.
QImage strokedLines(QPixmap canvas, const MainWindow &w, QPen pen, const std::function<void(QPainter &)> &setUp)
{
    const BeamStyle &style = beamStyle(levelRow(w.level).beam);
    const int base = w.heroDrawY + (style.edge == BeamEdge::Bottom ? w.heroHeight : 0);
    const int start = w.heroDrawX + w.heroWidth + LineBeamGap;
    QPainter painter(&canvas);
    setUp(painter);
    for (int g = 0; g < style.lineGroupCount; ++g) {
        const BeamLineGroup &group = style.lineGroups[g];
        pen.setColor(QColor(group.red, group.green, group.blue, group.alpha));
        painter.setPen(pen);
        for (int r = 0; r < group.rowCount; ++r)
            painter.drawLine(start, base + group.rows[r], w.sceneWidth - 1, base + group.rows[r]);
    }
    painter.end();
    return canvas.toImage();
}

// A pen and a painter the line beams may be handed. The game's own pen is
// solid and square-capped, 1 or 2 pixels wide, on a painter without
// antialiasing or transformation; each of the others breaks one of these, in
// a way for which a filled rectangle does not paint what the stroke paints.
struct LinePainting {
    const char *name;
    int width;
    Qt::PenStyle style;
    Qt::PenCapStyle cap;
    bool antialiased;
    QTransform transform;
};
// clang-format off
const LinePainting linePaintings[] = {
    { "pen 1",                     1, Qt::SolidLine, Qt::SquareCap, false, QTransform() },
    { "pen 2",                     2, Qt::SolidLine, Qt::SquareCap, false, QTransform() },
    { "pen 3",                     3, Qt::SolidLine, Qt::SquareCap, false, QTransform() },
    { "cosmetic pen",              0, Qt::SolidLine, Qt::SquareCap, false, QTransform() },
    // Its stroke's cap leaves out a corner pixel at the scene's first column.
    { "pen 17",                   17, Qt::SolidLine, Qt::SquareCap, false, QTransform() },
    { "dashed pen 2",              2, Qt::DashLine,  Qt::SquareCap, false, QTransform() },
    { "flat-capped pen 2",         2, Qt::SolidLine, Qt::FlatCap,   false, QTransform() },
    { "antialiased pen 1",         1, Qt::SolidLine, Qt::SquareCap, true,  QTransform() },
    { "pen 1, painter scaled",     1, Qt::SolidLine, Qt::SquareCap, false, QTransform::fromScale(1.5, 1.5) },
};
// clang-format on
}

Q_DECLARE_METATYPE(ShownRow)

class BeamTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void loveBeamRow_data();
    void loveBeamRow();
    void lineRows_data();
    void lineRows();
    void linePicture_data();
    void linePicture();
    void noLinesOnceTheNoseLeavesTheScene_data();
    void noLinesOnceTheNoseLeavesTheScene();
    void beamOnlyWhileFiring();
    void linesCoverWhatStrokedLinesCover_data();
    void linesCoverWhatStrokedLinesCover();
};

void BeamTest::loveBeamRow_data()
{
    QTest::addColumn<int>("right");
    QTest::addColumn<int>("firstX");
    QTest::addColumn<int>("copies");
    QTest::newRow("R 500: 18 copies from 496") << 500 << 496 << 18;
    QTest::newRow("R 1000: one copy at 996") << 1000 << 996 << 1;
    QTest::newRow("R 1030: one copy beyond the edge") << 1030 << 1026 << 1;
    QTest::newRow("R 1054: none") << 1054 << 0 << 0;
}

// Level 1 tiles its picture every 30 pixels from just inside the hero to the edge.
void BeamTest::loveBeamRow()
{
    QFETCH(int, right);
    QFETCH(int, firstX);
    QFETCH(int, copies);
    MainWindow w;
    BeamCanvas beam(w, 1, right, 300);
    const int bottom = 300 + w.heroHeight;
    const QImage image = beam.paint(solid(QSize(30, 10)));
    if (copies == 0) {
        QVERIFY(areaIsGround(image, image.rect()));
        return;
    }
    const int lastX = firstX + copies * 30 - 1;
    for (int y = bottom - 18; y <= bottom - 9; ++y)
        QVERIFY2(rowShowsProbe(image, y, firstX, lastX), qPrintable(QString::number(y)));
    QVERIFY(areaIsGround(image, QRect(QPoint(0, 0), QPoint(firstX - 1, 639))));
    QVERIFY(areaIsGround(image, QRect(QPoint(firstX, 0), QPoint(lastX, bottom - 19))));
    QVERIFY(areaIsGround(image, QRect(QPoint(firstX, bottom - 8), QPoint(lastX, 639))));
    if (lastX + 1 < image.width())
        QVERIFY(areaIsGround(image, QRect(QPoint(lastX + 1, 0), QPoint(image.width() - 1, 639))));
}

void BeamTest::lineRows_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("firstRow");
    QTest::addColumn<QVector<ShownRow>>("rows");
    // A two-pixel pen covers its own row and the one above, so each line shows
    // in the row above its own and the last line of a group wins the overlap.
    QTest::newRow("level 2 at the bottom edge")
        << 2 << -6
        << QVector<ShownRow> { opaque(255, 0, 0), opaque(255, 128, 0), opaque(255, 255, 0), opaque(0, 255, 0),
               opaque(0, 0, 255), opaque(128, 0, 255), opaque(128, 0, 255) };
    // Translucent fringes: alpha 100 white is 100 over black, alpha 150 over that 191.
    QTest::newRow("level 3 around the top edge")
        << 3 << -4
        << QVector<ShownRow> { blended(100, 100, 100), blended(191, 191, 191), opaque(200, 200, 255),
               opaque(100, 100, 255), opaque(100, 100, 255), opaque(200, 200, 255), blended(191, 191, 191),
               blended(100, 100, 100) };
    QTest::newRow("level 4 around the top edge")
        << 4 << -4
        << QVector<ShownRow> { blended(100, 100, 0), opaque(255, 255, 0), opaque(255, 255, 128), opaque(255, 255, 255),
               opaque(255, 255, 255), opaque(255, 255, 128), opaque(255, 255, 0), blended(100, 100, 0) };
}

// The line beams run from 4 pixels right of the hero to the scene's last column.
void BeamTest::lineRows()
{
    QFETCH(int, level);
    QFETCH(int, firstRow);
    QFETCH(QVector<ShownRow>, rows);
    MainWindow w;
    const int right = 400;
    BeamCanvas beam(w, level, right, 200);
    const int base = level == 2 ? 200 + w.heroHeight : 200;
    const QImage image = beam.paint(invisible(level == 2 ? QSize(32, 32) : QSize(100, 100)));
    for (int i = 0; i < rows.size(); ++i) {
        const int y = base + firstRow + i;
        for (const int x : { right + 4, right + 200, 1023 }) {
            const QString seen = QStringLiteral("row %1 column %2: %3, expected %4")
                                     .arg(y)
                                     .arg(x)
                                     .arg(image.pixel(x, y), 0, 16)
                                     .arg(rows[i].colour, 0, 16);
            QVERIFY2(shows(image.pixel(x, y), rows[i]), qPrintable(seen));
        }
        // The square cap reaches one column past each end, no further.
        QCOMPARE(image.pixel(right + 2, y), Ground);
        QCOMPARE(image.pixel(1024, y), Ground);
    }
    QVERIFY(areaIsGround(image, QRect(QPoint(0, 0), QPoint(1099, base + firstRow - 1))));
    QVERIFY(areaIsGround(image, QRect(QPoint(0, base + firstRow + rows.size()), QPoint(1099, 639))));
}

void BeamTest::linePicture_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QSize>("pictureSize");
    QTest::addColumn<QPoint>("offset");
    QTest::newRow("level 2 from the bottom edge") << 2 << QSize(32, 32) << QPoint(-4, -18);
    QTest::newRow("level 3 from the top edge") << 3 << QSize(100, 100) << QPoint(-10, -16);
    QTest::newRow("level 4 from the top edge") << 4 << QSize(100, 100) << QPoint(-10, -16);
}

// The picture lands over the lines at its place, scaled to 32 x 32.
void BeamTest::linePicture()
{
    QFETCH(int, level);
    QFETCH(QSize, pictureSize);
    QFETCH(QPoint, offset);
    MainWindow w;
    const int right = 400;
    BeamCanvas beam(w, level, right, 200);
    const int base = level == 2 ? 200 + w.heroHeight : 200;
    const QImage image = beam.paint(solid(pictureSize));
    const QRect expected(right + offset.x(), base + offset.y(), 32, 32);
    for (int y = expected.top(); y <= expected.bottom(); ++y)
        QVERIFY(rowShowsProbe(image, y, expected.left(), expected.right()));
    for (int y = expected.top() - 1; y <= expected.bottom() + 1; ++y) {
        QVERIFY(image.pixel(expected.left() - 1, y) != Probe.rgb());
        QVERIFY(image.pixel(expected.right() + 1, y) != Probe.rgb());
    }
    QVERIFY(!rowShowsProbe(image, expected.top() - 1, expected.left(), expected.left()));
    QVERIFY(!rowShowsProbe(image, expected.bottom() + 1, expected.left(), expected.left()));
}

void BeamTest::noLinesOnceTheNoseLeavesTheScene_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("right");
    QTest::addColumn<bool>("linesShown");
    QTest::newRow("level 2, lines start on the last column") << 2 << 1019 << true;
    QTest::newRow("level 2, lines would start one past it") << 2 << 1020 << false;
    QTest::newRow("level 3, lines would start one past it") << 3 << 1020 << false;
    QTest::newRow("level 4, hero flown far off") << 4 << 2100 << false;
}

// At its right bound or flying off, the hero's nose may pass the scene's last
// column: the lines would run backwards from there, so none is drawn, and the
// pen still takes the last colour for whatever is written after the beam.
void BeamTest::noLinesOnceTheNoseLeavesTheScene()
{
    QFETCH(int, level);
    QFETCH(int, right);
    QFETCH(bool, linesShown);
    MainWindow reference;
    BeamCanvas onScene(reference, level, 400, 200);
    const QPixmap picture = invisible(reference.beamPixmap->size());
    onScene.paint(picture);
    const QColor lastColour = reference.pen.color();

    MainWindow w;
    BeamCanvas offScene(w, level, right, 200);
    w.pen.setColor(Probe);
    const QImage image = offScene.paint(picture);
    QCOMPARE(w.pen.color(), lastColour);
    const int lastColumn = w.sceneWidth - 1;
    const QRect column(QPoint(lastColumn, 0), QPoint(lastColumn, image.height() - 1));
    if (linesShown)
        QVERIFY(!areaIsGround(image, column));
    else
        QVERIFY(areaIsGround(image, image.rect()));
}

// Without the fire key held a frame shows no beam, on every level.
void BeamTest::beamOnlyWhileFiring()
{
    for (const int level : { 1, 2, 3, 4 }) {
        MainWindow w;
        startLevel(w, level);
        w.enemyCount = 0;
        w.redraw();
        const QImage idle = shownFrame(w);
        w.sceneryOffset += w.scrollSpeed;
        w.goal += w.scrollSpeed;
        if (w.starImage)
            w.starImage->fill(Qt::black);
        w.firing = true;
        w.redraw();
        const QImage firing = shownFrame(w);
        const int row = beamLineOf(w);
        const int from = w.heroDrawX + w.heroWidth + 40;
        int differing = 0;
        for (int x = from; x < 1024; ++x)
            differing += idle.pixel(x, row) != firing.pixel(x, row);
        // The level-1 hearts leave gaps between them; the lines cover every column.
        QVERIFY2(
            differing > (1024 - from) * 3 / 4, qPrintable(QStringLiteral("level %1: %2").arg(level).arg(differing)));
    }
}

void BeamTest::linesCoverWhatStrokedLinesCover_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("painting");
    QTest::addColumn<int>("heroRight");
    QTest::addColumn<int>("heroTop");
    const struct {
        const char *name;
        int right, top;
    } places[] = {
        { "mid-scene", 400, 200 },
        { "lines from the first column, above the top", -LineBeamGap, 2 },
        { "lines from the last column, at the bottom", 1019, 600 },
    };
    for (const int level : { 2, 3, 4 })
        for (int painting = 0; painting < int(std::size(linePaintings)); ++painting)
            for (const auto &place : places)
                QTest::newRow(qPrintable(QStringLiteral("level %1, %2, %3")
                                             .arg(level)
                                             .arg(QLatin1String(linePaintings[painting].name))
                                             .arg(QLatin1String(place.name))))
                    << level << painting << place.right << place.top;
}

// However the lines are painted, they cover what stroked lines of the same
// pen on the same painter cover, in the same colours blended alike, on a
// canvas wider than the scene too.
void BeamTest::linesCoverWhatStrokedLinesCover()
{
    QFETCH(int, level);
    QFETCH(int, painting);
    QFETCH(int, heroRight);
    QFETCH(int, heroTop);
    const LinePainting &way = linePaintings[painting];
    MainWindow w;
    BeamCanvas beam(w, level, heroRight, heroTop);
    w.pen.setWidth(way.width);
    w.pen.setStyle(way.style);
    w.pen.setCapStyle(way.cap);
    const auto setUp = [&way](QPainter &painter) {
        painter.setRenderHint(QPainter::Antialiasing, way.antialiased);
        painter.setTransform(way.transform);
    };
    beam.canvas = patternedGround(beam.canvas.size());
    const QImage expected = strokedLines(beam.canvas, w, w.pen, setUp);
    const QImage shown = beam.paint(invisible(QSize(100, 100)), setUp);
    const QString difference = firstDifference(shown, expected, shown.rect());
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

QTEST_MAIN(BeamTest)
#include "tst_beams.moc"

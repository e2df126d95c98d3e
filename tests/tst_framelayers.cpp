// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "framescene.h"
#include "gamerandom.h"

#include <QtTest>
#include <vector>

namespace {
const QColor Ground(20, 40, 60);
const QColor HeroColour(0, 128, 128);
const QColor BeamPictureColour(250, 100, 180);
const QColor HudColour(255, 220, 220);
const QPointF ScoreTextAt(10, 50);
const QPointF GoalTextAt(800, 50);
const QRect HealthBarOutline(QPoint(280, 27), QPoint(679, 46));
// The score text, whatever its number, stays inside this box.
const QRect ScoreTextBox(0, 0, 275, 75);
constexpr int SteadyPenWidth = 2;

QColor enemyColour(int i) { return QColor(60 + 40 * i, 200 - 30 * i, 90); }

// The health bar at full health, painted over whatever lies below it.
void paintFullHealthBar(QPainter &painter)
{
    QPen outline(QColor(180, 0, 0));
    outline.setWidth(2);
    painter.setPen(outline);
    painter.setBrush(Qt::NoBrush);
    painter.drawRects(&HealthBarOutline, 1);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QBrush(QColor(0, 255, 0, 230), Qt::SolidPattern));
    const QRect fill(HealthBarOutline.topLeft(), QSize(400, 20));
    painter.drawRects(&fill, 1);
}

// Which pixels of the scene a HUD text covers fully: white on black, painted
// the way the frame paints, so that its edges blend alike.
QImage textCoverage(const MainWindow &w, const QString &text, QPointF at)
{
    QPixmap mask(w.sceneWidth, w.sceneHeight);
    mask.fill(Qt::black);
    QPainter painter(&mask);
    painter.setFont(*w.scoreFont);
    painter.setPen(Qt::white);
    painter.drawText(at, text);
    painter.end();
    return mask.toImage();
}

bool fullyCovered(const QImage &coverage, int x, int y) { return coverage.pixel(x, y) == qRgb(255, 255, 255); }

// Ends play with one frame; the fly-off takes over from the next tick.
void endPlay(MainWindow &w)
{
    w.goal = -1;
    w.redraw();
}

// The number of rows the beam covers in a column right of the hero.
int beamThickness(const KnownScene &scene, const MainWindow &w, int drawnOffset)
{
    return scene.rowsOffBackground(shownFrame(w), 900, 60, w.sceneHeight - 1, drawnOffset).size();
}

enum class Before { Nothing, Chain, GameAndMenu };
}
Q_DECLARE_METATYPE(Before)

class FrameLayersTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void withoutFireTheFrameIsItsLayers_data();
    void withoutFireTheFrameIsItsLayers();
    void beamCoversTheHeroAndEnemiesLieBelow_data();
    void beamCoversTheHeroAndEnemiesLieBelow();
    void hudAndHealthBarCoverTheBeam_data();
    void hudAndHealthBarCoverTheBeam();
    void nightSkyStarTakesFiveDraws_data();
    void nightSkyStarTakesFiveDraws();
    void flyOffBeamFollowsTheFireKey_data();
    void flyOffBeamFollowsTheFireKey();
    void arrowsActDuringTheFlyOff_data();
    void arrowsActDuringTheFlyOff();
    void firstBeamTakesThePenAsItIs_data();
    void firstBeamTakesThePenAsItIs();
};

namespace {
void addLevelRows()
{
    QTest::addColumn<int>("level");
    for (int level = FirstLevel; level <= FinalLevel; ++level)
        QTest::newRow(qPrintable(QStringLiteral("level %1").arg(level))) << level;
}
}

void FrameLayersTest::withoutFireTheFrameIsItsLayers_data() { addLevelRows(); }

// Back to front: background, enemies in array order, the hero at its bobbing
// place and size, the score and goal texts, the health bar.
void FrameLayersTest::withoutFireTheFrameIsItsLayers()
{
    QFETCH(int, level);
    MainWindow w;
    startLevel(w, level);
    KnownScene scene(w, Ground);
    scene.useSolidHero(HeroColour);
    // A bobbing tick, then a move tick: the steered place is no longer the drawn one.
    w.heroX = 300;
    w.heroY = 250;
    w.bobPhase = 1.0f;
    w.adjustKestraRelPosition();
    w.heroX += w.heroSpeed;
    w.heroY -= w.heroSpeed;
    QVERIFY(w.heroDrawX != w.heroX && w.heroDrawY != w.heroY);
    const QRect hero(w.heroDrawX, w.heroDrawY, w.heroWidth, w.heroHeight);

    const Enemy earlier = scene.enemy(hero.topLeft() + QPoint(-20, 10), 64, enemyColour(0), Qt::red, 50);
    const Enemy later = scene.enemy(QPoint(earlier.x - 30, earlier.y + 20), 64, enemyColour(1), Qt::red, 50);
    const Enemy underTheBar = scene.enemy(QPoint(400, 20), 32, enemyColour(2), Qt::red);
    const Enemy underTheGoal = scene.enemy(QPoint(820, 25), 32, enemyColour(3), Qt::red);
    const Enemy underTheScore = scene.enemy(QPoint(30, 30), 32, enemyColour(4), Qt::red);
    const std::initializer_list<Enemy> wave = { earlier, later, underTheBar, underTheGoal, underTheScore };
    scene.setWave(wave);
    const int goal = w.goal;
    w.redraw();
    const QImage frame = shownFrame(w);

    QPixmap expected(w.sceneWidth, w.sceneHeight);
    expected.fill(Ground);
    QPainter painter(&expected);
    if (w.starImage)
        painter.drawImage(0, 0, *w.starImage);
    for (const Enemy &enemy : wave)
        painter.fillRect(enemy.x, enemy.y, enemy.size, enemy.size, enemy.pixmap->toImage().pixel(0, 0));
    painter.fillRect(hero, HeroColour);
    painter.setFont(*w.scoreFont);
    painter.setPen(HudColour);
    painter.drawText(ScoreTextAt, QStringLiteral("score: 0"));
    painter.drawText(GoalTextAt, QStringLiteral("goal: %1").arg(goal));
    paintFullHealthBar(painter);
    painter.end();
    const QString difference = firstDifference(frame, expected.toImage(), frame.rect());
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void FrameLayersTest::beamCoversTheHeroAndEnemiesLieBelow_data() { addLevelRows(); }

// The beam starts inside the hero: where the two meet the beam shows, and no
// enemy shows anywhere inside the hero.
void FrameLayersTest::beamCoversTheHeroAndEnemiesLieBelow()
{
    QFETCH(int, level);
    MainWindow w;
    startLevel(w, level);
    KnownScene scene(w, Ground);
    scene.useSolidHero(HeroColour);
    scene.useSolidBeamPicture(BeamPictureColour);
    w.heroDrawX = 300;
    w.heroDrawY = 300;
    w.firing = true;
    const QRect hero(w.heroDrawX, w.heroDrawY, w.heroWidth, w.heroHeight);
    // One enemy reaches into the hero from the left, one from the right, the
    // latter on the beam so that it shows its hit picture.
    const QColor left(200, 30, 30), leftHit(255, 90, 0), right(30, 200, 30), rightHit(90, 255, 0);
    const Enemy fromLeft = scene.enemy(QPoint(hero.left() - 20, hero.top() + 5), 64, left, leftHit, 50);
    const Enemy fromRight = scene.enemy(QPoint(hero.right() - 30, beamLineOf(w) - 60), 128, right, rightHit, 100);
    scene.setWave({ fromLeft, fromRight });
    w.redraw();
    QCOMPARE(w.enemies[1].hitPoints, 95);
    const QImage frame = shownFrame(w);

    int beamPixels = 0;
    for (int y = hero.top(); y <= hero.bottom(); ++y) {
        for (int x = hero.left(); x <= hero.right(); ++x) {
            const QRgb pixel = frame.pixel(x, y);
            QVERIFY2(pixel == HeroColour.rgb() || pixel == BeamPictureColour.rgb(),
                qPrintable(QStringLiteral("(%1, %2): %3").arg(x).arg(y).arg(pixel, 8, 16)));
            beamPixels += pixel == BeamPictureColour.rgb();
        }
    }
    QVERIFY(beamPixels > 0);
    // Outside the hero both enemies show.
    QCOMPARE(frame.pixel(fromLeft.x + 2, fromLeft.y + 2), left.rgb());
    QCOMPARE(frame.pixel(fromRight.x + fromRight.size - 3, fromRight.y + 2), rightHit.rgb());
}

void FrameLayersTest::hudAndHealthBarCoverTheBeam_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("heroTop");
    // Each hero row sends its level's beam through the rows of the goal text and the bar.
    QTest::newRow("level 1") << 1 << 0;
    QTest::newRow("level 2") << 2 << -8;
    QTest::newRow("level 3") << 3 << 38;
    QTest::newRow("level 4") << 4 << 38;
}

// The beam crosses the goal text and the health bar: the text keeps its own
// colour, and the bar lies over the beam as it lies over the background.
void FrameLayersTest::hudAndHealthBarCoverTheBeam()
{
    QFETCH(int, level);
    QFETCH(int, heroTop);
    MainWindow w;
    startLevel(w, level);
    KnownScene scene(w, Ground);
    scene.useSolidHero(HeroColour);
    scene.useSolidBeamPicture(BeamPictureColour);
    // Far left, so that nothing but the beam reaches the bar.
    w.heroDrawX = -60;
    w.heroDrawY = heroTop;
    w.firing = true;
    const int goal = w.goal;
    w.redraw();
    const QImage frame = shownFrame(w);
    const bool star = w.starImage != nullptr;
    const QPoint starAt(w.starX, w.starY);
    const auto isStar = [&](int x, int y) { return star && starAt == QPoint(x, y); };

    // The beam's rows and colours, read between the bar and the goal text.
    const int beamColumn = isStar(720, w.starY) ? 721 : 720;
    const QVector<int> beamRows = scene.rowsOffBackground(frame, beamColumn, 0, 99);
    QVERIFY(!beamRows.isEmpty());
    QVERIFY2(beamRows.first() > HealthBarOutline.top() && beamRows.last() < HealthBarOutline.bottom(),
        qPrintable(QStringLiteral("beam rows %1 to %2").arg(beamRows.first()).arg(beamRows.last())));

    const QImage goalText = textCoverage(w, QStringLiteral("goal: %1").arg(goal), GoalTextAt);
    int textPixelsOnTheBeam = 0;
    for (const int y : beamRows) {
        // The beam reaches under the text.
        if (!isStar(795, y))
            QCOMPARE(frame.pixel(795, y), frame.pixel(beamColumn, y));
        for (int x = 800; x < w.sceneWidth; ++x) {
            if (!fullyCovered(goalText, x, y))
                continue;
            ++textPixelsOnTheBeam;
            QVERIFY2(frame.pixel(x, y) == HudColour.rgb(),
                qPrintable(QStringLiteral("(%1, %2): %3").arg(x).arg(y).arg(frame.pixel(x, y), 8, 16)));
        }
    }
    QVERIFY(textPixelsOnTheBeam > 10);

    // The bar painted over the beam's rows as they show beside it.
    const QRect barArea = HealthBarOutline.adjusted(-2, -2, 2, 2);
    QImage expected(w.sceneWidth, w.sceneHeight, QImage::Format_RGB32);
    expected.fill(Qt::black);
    for (int y = barArea.top(); y <= barArea.bottom(); ++y)
        for (int x = barArea.left(); x <= barArea.right(); ++x)
            expected.setPixel(x, y, beamRows.contains(y) ? frame.pixel(beamColumn, y) : scene.background(QPoint(x, y)));
    QPixmap composed = QPixmap::fromImage(expected);
    QPainter painter(&composed);
    paintFullHealthBar(painter);
    painter.end();
    expected = composed.toImage();
    // A star under a translucent line blends with it: that one pixel is left out.
    if (star && beamRows.contains(starAt.y()) && barArea.contains(starAt))
        expected.setPixel(starAt, frame.pixel(starAt));
    const QString difference = firstDifference(frame, expected, barArea);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void FrameLayersTest::nightSkyStarTakesFiveDraws_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::newRow("seed 1") << 1u;
    QTest::newRow("seed 2026") << 2026u;
    QTest::newRow("seed 4000000000") << 4000000000u;
}

// Each frame draws x, y, red, green and blue, in that order, each reduced to its range.
void FrameLayersTest::nightSkyStarTakesFiveDraws()
{
    QFETCH(quint32, seed);
    MainWindow w;
    startLevel(w, NightLevel);
    KnownScene scene(w, Qt::black);
    constexpr int Frames = 4;
    constexpr int ColourLevels = 256;
    GameRandom::seed(seed);
    std::vector<int> draws;
    for (int i = 0; i < 5 * Frames; ++i)
        draws.push_back(GameRandom::draw());
    GameRandom::seed(seed);
    for (int frame = 0; frame < Frames; ++frame) {
        w.redraw();
        const int *d = &draws[5 * frame];
        const int x = d[0] % w.sceneWidth, y = d[1] % w.sceneHeight;
        const QRgb colour = qRgb(d[2] % ColourLevels, d[3] % ColourLevels, d[4] % ColourLevels);
        QCOMPARE(QPoint(w.starX, w.starY), QPoint(x, y));
        QCOMPARE(qRgb(w.starRed, w.starGreen, w.starBlue), colour);
        QCOMPARE(w.starImage->pixel(x, y), colour);
    }
}

void FrameLayersTest::flyOffBeamFollowsTheFireKey_data() { addLevelRows(); }

// During the fly-off the beam shows in every frame while the key is held and
// is gone from the first frame after its release.
void FrameLayersTest::flyOffBeamFollowsTheFireKey()
{
    QFETCH(int, level);
    MainWindow w;
    startLevel(w, level);
    KnownScene scene(w, Ground);
    scene.useSolidHero(HeroColour);
    endPlay(w);
    const int drawnOffset = w.sceneryOffset;

    pressKey(w, Qt::Key_Space);
    for (int frame = 0; frame < 2; ++frame) {
        tick(w);
        QCOMPARE(w.screen(), Screen::LevelEnd);
        const QImage shown = shownFrame(w);
        const int right = w.heroDrawX + w.heroWidth;
        for (const int x : { right + 60, w.sceneWidth - 2 })
            QVERIFY2(!scene.rowsOffBackground(shown, x, 0, w.sceneHeight - 1, drawnOffset).isEmpty(),
                qPrintable(QStringLiteral("frame %1, column %2").arg(frame).arg(x)));
    }

    releaseKey(w, Qt::Key_Space);
    tick(w);
    QCOMPARE(w.screen(), Screen::LevelEnd);
    const QImage shown = shownFrame(w);
    const QRect hero(w.heroDrawX, w.heroDrawY, w.heroWidth, w.heroHeight);
    for (int y = 0; y < w.sceneHeight; ++y) {
        for (int x = 0; x < w.sceneWidth; ++x) {
            if (hero.contains(x, y) || ScoreTextBox.contains(x, y))
                continue;
            QVERIFY2(shown.pixel(x, y) == scene.background(QPoint(x, y), drawnOffset),
                qPrintable(QStringLiteral("(%1, %2)").arg(x).arg(y)));
        }
    }
    QCOMPARE(shown.pixel(hero.center()), HeroColour.rgb());
}

void FrameLayersTest::arrowsActDuringTheFlyOff_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("heldFromPlay");
    // Steps of the level's hero speed per tick, besides the flight's own two to the right.
    QTest::addColumn<int>("stepsRight");
    QTest::addColumn<int>("stepsDown");
    const std::tuple<const char *, int, int, int> keys[] = {
        { "left halves the flight", Qt::Key_Left, -1, 0 },
        { "right speeds it up", Qt::Key_Right, 1, 0 },
        { "up", Qt::Key_Up, 0, -1 },
        { "down", Qt::Key_Down, 0, 1 },
    };
    for (int level = FirstLevel; level <= FinalLevel; ++level)
        for (const auto &[name, key, right, down] : keys)
            for (const bool heldFromPlay : { false, true }) {
                const QString row = QStringLiteral("level %1, %2, %3")
                                        .arg(level)
                                        .arg(QLatin1String(name))
                                        .arg(QLatin1String(heldFromPlay ? "held from play" : "pressed in the fly-off"));
                QTest::newRow(qPrintable(row)) << level << key << heldFromPlay << right << down;
            }
}

// The move timers run on through the fly-off, and the hero is drawn where they take it.
void FrameLayersTest::arrowsActDuringTheFlyOff()
{
    QFETCH(int, level);
    QFETCH(int, key);
    QFETCH(bool, heldFromPlay);
    QFETCH(int, stepsRight);
    QFETCH(int, stepsDown);
    MainWindow w;
    startLevel(w, level);
    KnownScene scene(w, Ground);
    scene.useSolidHero(HeroColour);
    if (heldFromPlay)
        pressKey(w, key);
    endPlay(w);
    if (!heldFromPlay)
        pressKey(w, key);
    const int speed = w.heroSpeed;
    for (int frame = 0; frame < 2; ++frame) {
        const QPoint steered(w.heroX, w.heroY);
        tick(w);
        QCOMPARE(w.screen(), Screen::LevelEnd);
        const QPoint moved = steered + QPoint(stepsRight * speed, stepsDown * speed);
        QCOMPARE(QPoint(w.heroX, w.heroY), moved + QPoint(2 * speed, 0));
        // This tick's bobbing took the moved place; the flight's step shows from the next.
        QCOMPARE(w.heroDrawX, moved.x());
        const QImage shown = shownFrame(w);
        const QRect hero(w.heroDrawX, w.heroDrawY, w.heroWidth, w.heroHeight);
        for (const QPoint corner : { hero.topLeft(), hero.topRight(), hero.bottomLeft(), hero.bottomRight() })
            QCOMPARE(shown.pixel(corner), HeroColour.rgb());
        QVERIFY(shown.pixel(hero.topLeft() - QPoint(1, 1)) != HeroColour.rgb());
    }
    releaseKey(w, key);
}

void FrameLayersTest::firstBeamTakesThePenAsItIs_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<Before>("before");
    QTest::addColumn<int>("firstPenWidth");
    for (int level = FirstLevel; level <= FinalLevel; ++level) {
        // Only the line beams use the pen.
        if (beamStyle(levelRow(level).beam).lineGroupCount == 0)
            continue;
        QTest::newRow(qPrintable(QStringLiteral("level %1 first in the program").arg(level)))
            << level << Before::Nothing << 1;
        QTest::newRow(qPrintable(QStringLiteral("level %1 from the menu after a game").arg(level)))
            << level << Before::GameAndMenu << SteadyPenWidth;
        if (level > FirstLevel)
            QTest::newRow(qPrintable(QStringLiteral("level %1 chained").arg(level)))
                << level << Before::Chain << SteadyPenWidth;
    }
}

// A line of width w covers w rows, so the beam is one row thinner in its first
// frame exactly when the pen still has the width 1 it starts the program with.
void FrameLayersTest::firstBeamTakesThePenAsItIs()
{
    QFETCH(int, level);
    QFETCH(Before, before);
    QFETCH(int, firstPenWidth);
    MainWindow w;
    if (before == Before::Chain) {
        startLevel(w, level - 1);
        w.redraw();
        if (level == FinalLevel)
            w.score = FinalLevelOpeningScore;
        flyOff(w);
    } else {
        if (before == Before::GameAndMenu) {
            startLevel(w, FirstLevel);
            w.redraw();
            w.health = 0;
            flyOff(w);
            pressOnLabel(w, QPoint(500, 300));
            QCOMPARE(w.screen(), Screen::Menu);
        }
        startLevel(w, level);
    }
    QCOMPARE(w.level, level);
    QCOMPARE(w.screen(), Screen::Play);
    KnownScene scene(w, Ground);
    w.firing = true;
    w.heroDrawX = 300;
    w.heroDrawY = 300;
    w.redraw();
    const int first = beamThickness(scene, w, 0);
    const int drawnOffset = w.sceneryOffset;
    w.redraw();
    const int steady = beamThickness(scene, w, drawnOffset);
    QVERIFY(first > 0);
    QCOMPARE(first - steady, firstPenWidth - SteadyPenWidth);
}

QTEST_MAIN(FrameLayersTest)
#include "tst_framelayers.moc"

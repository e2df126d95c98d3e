// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "campaign.h"
#include "effectplayer.h"
#include "gamerandom.h"

#include <QImage>
#include <QtTest>
#include <phonon/MediaSource>
#include <vector>

namespace {
// Holds plain values copied out of a window's enemies, so that two waves can be compared after
// their windows have changed. The picture pointers and the alive flag are left out and take no
// part in the comparison.
struct EnemyCopy {
    int x, y, hitPoints, size;
    bool operator==(const EnemyCopy &o) const
    {
        return x == o.x && y == o.y && hitPoints == o.hitPoints && size == o.size;
    }
};

// What a started level took from its row of the level table.
struct LevelLook {
    // Size as held in the window's own width and height fields; levelTable checks the loaded
    // picture's size separately.
    QSize heroSize;
    QString music;
    // File name with the "./Sfx/" prefix stripped, as in "Love.wav", so the prefix needs a check
    // of its own.
    QString fireSound;
    int heroSpeed, scrollSpeed, enemyCount, health;
    QSize beamSize;
    int waveFactor;

    bool operator==(const LevelLook &o) const
    {
        return heroSize == o.heroSize && music == o.music && fireSound == o.fireSound && heroSpeed == o.heroSpeed
            && scrollSpeed == o.scrollSpeed && enemyCount == o.enemyCount && health == o.health
            && beamSize == o.beamSize && waveFactor == o.waveFactor;
    }

    // In the order of levelTable_data's columns.
    QString describe() const
    {
        const auto size = [](QSize s) { return QStringLiteral("%1x%2").arg(s.width()).arg(s.height()); };
        // The three strings go in with one arg call, which fills %1 to %3 in a single pass. Every
        // later call fills the lowest marker still left, so the calls must stay in the order of %4
        // to %9.
        return QStringLiteral("heroSize %1, music %2, fireSound %3, heroSpeed %4, scrollSpeed %5, enemyCount %6, "
                              "health %7, beamSize %8, waveFactor %9")
            .arg(size(heroSize), music, fireSound)
            .arg(heroSpeed)
            .arg(scrollSpeed)
            .arg(enemyCount)
            .arg(health)
            .arg(size(beamSize))
            .arg(waveFactor);
    }
};

// Needs a started level, because it dereferences the sound, music and beam objects. All values
// come from the window except waveFactor, which is looked up in the level table by w.level; its
// effect on enemy positions is tested in waveStaysInItsBounds.
LevelLook lookOf(const MainWindow &w)
{
    // A local copy is needed because remove() edits the string in place: "./Sfx/Love.wav" becomes
    // "Love.wav", while a name without the prefix would pass through unchanged.
    QString fireSound = w.shotSound->objectName();
    return { QSize(w.heroWidth, w.heroHeight), RecordingProbe::baseName(w.musicSource->fileName()),
        fireSound.remove(QStringLiteral("./Sfx/")), w.heroSpeed, w.scrollSpeed, w.enemyCount, w.health,
        w.beamPixmap->size(), levelRow(w.level).waveFactor };
}

// Copies the first enemyCount enemies in array order, so equal waves must also agree in their
// order.
std::vector<EnemyCopy> waveOf(const MainWindow &w)
{
    std::vector<EnemyCopy> wave;
    for (int i = 0; i < w.enemyCount; ++i)
        wave.push_back({ w.enemies[i].x, w.enemies[i].y, w.enemies[i].hitPoints, w.enemies[i].size });
    return wave;
}
}

// Each test builds its own window, but the GameRandom sequence is shared between windows. Tests
// that depend on particular draws therefore seed it right before the start they examine.
class LevelStartTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void levelTable_data();
    void levelTable();
    void sameSeedGivesTheSameWave();
    void waveStaysInItsBounds_data();
    void waveStaysInItsBounds();
    void waveDrawsKindThenColumnThenRow();
    void levelThreeSkyIsReplacedByTheNextStart();
    void pressesDuringPlayAndFlyOffChangeNothing();
    void creditsPressReturnsToTheMenuFirst();
    void startResetsTheLevelState();
    void heldArrowKeepsMovingAcrossAStart();
};

// Values are streamed in the order of the addColumn calls, and levelTable fetches them by these
// names and types. Qt Test stores the plain literals as QString, which is what the music and
// fireSound columns expect.
void LevelStartTest::levelTable_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QSize>("heroSize");
    QTest::addColumn<QString>("music");
    QTest::addColumn<QString>("fireSound");
    QTest::addColumn<int>("heroSpeed");
    QTest::addColumn<int>("scrollSpeed");
    QTest::addColumn<int>("enemyCount");
    QTest::addColumn<int>("health");
    QTest::addColumn<QSize>("beamSize");
    QTest::addColumn<int>("waveFactor");
    // clang-format off
    QTest::newRow("1 Easy") << 1 << QSize(100, 47) << "Sorlabelles.mp3" << "Love.wav" << 10 << 4 << 50 << 5 << QSize(30, 10) << 1;
    QTest::newRow("2 Hard") << 2 << QSize(100, 47) << "Stealth.mp3" << "Lightning.wav" << 20 << 8 << 100 << 10 << QSize(32, 32) << 2;
    QTest::newRow("3 Nightmare") << 3 << QSize(100, 47) << "Moon.mp3" << "Nightmare.wav" << 40 << 16 << 200 << 30 << QSize(100, 100) << 4;
    QTest::newRow("4 final") << 4 << QSize(150, 50) << "Sun.mp3" << "Daymare.wav" << 40 << 16 << 400 << 100 << QSize(100, 100) << 4;
    // clang-format on
}

// Each level loads its own row of pictures, sounds and speeds. The rows here
// are written out on purpose: they pin the level table, so a change to one
// changes the other.
void LevelStartTest::levelTable()
{
    QFETCH(int, level);
    QFETCH(QSize, heroSize);
    QFETCH(QString, music);
    QFETCH(QString, fireSound);
    QFETCH(int, heroSpeed);
    QFETCH(int, scrollSpeed);
    QFETCH(int, enemyCount);
    QFETCH(int, health);
    QFETCH(QSize, beamSize);
    QFETCH(int, waveFactor);
    const LevelLook expected { heroSize, music, fireSound, heroSpeed, scrollSpeed, enemyCount, health, beamSize,
        waveFactor };
    MainWindow w;
    startLevel(w, level);
    QCOMPARE(w.level, level);
    const LevelLook loaded = lookOf(w);
    // The text is built beforehand because it has to name both rows. The level fills %1 first,
    // then both descriptions go in together, so neither is searched for markers.
    const QString difference
        = QStringLiteral("the level table's row for level %1 differs from this test's row, which pins it: "
                         "change src/game/leveltable.cpp and this row together\n"
                         "   loaded: %2\n"
                         "   pinned: %3")
              .arg(level)
              .arg(loaded.describe(), expected.describe());
    QVERIFY2(loaded == expected, qPrintable(difference));
    QCOMPARE(w.heroPixmap->size(), heroSize);
    QVERIFY(QFileInfo(w.musicSource->fileName()).isAbsolute());
    // lookOf strips this prefix, so the row comparison above would pass without it.
    QVERIFY(w.shotSound->objectName().startsWith(QStringLiteral("./Sfx/")));
    // Level 3 draws on a star image and has no scenery picture; for the other levels it is the
    // other way round.
    QCOMPARE(level == 3, w.starImage != nullptr);
    QCOMPARE(level == 3, w.sceneryPixmap == nullptr);
    if (w.sceneryPixmap)
        QCOMPARE(w.sceneryPixmap->size(), QSize(1024, 640));
    QVERIFY(w.redrawTimer.isActive() && w.bobTimer.isActive());
    QVERIFY(!w.finalTimer.isActive());
    QCOMPARE(w.frameBuffer->size(), QSize(1024, 640));
    // The new canvas is black until the first frame paints it.
    const QImage canvas = w.frameBuffer->toImage();
    QCOMPARE(canvas.pixel(0, 0), qRgb(0, 0, 0));
    QCOMPARE(canvas.pixel(1023, 639), qRgb(0, 0, 0));
    QVERIFY(brokenInvariant(w).isEmpty());
}

// Two games seeded alike meet the same wave.
void LevelStartTest::sameSeedGivesTheSameWave()
{
    MainWindow first, second;
    GameRandom::seed(4242);
    first.startGame(2);
    // The first start has used up draws from the shared sequence, so it must be rewound here or
    // the second game would carry on where the first stopped.
    GameRandom::seed(4242);
    second.startGame(2);
    QVERIFY(waveOf(first) == waveOf(second));
    QCOMPARE(first.goal, second.goal);
}

void LevelStartTest::waveStaysInItsBounds_data()
{
    QTest::addColumn<int>("level");
    for (int level = FirstLevel; level <= FinalLevel; ++level)
        QTest::newRow(qPrintable(QStringLiteral("level %1").arg(level))) << level;
}

// Enemies wait right of the scene, stretched by the level's factor, and fit its height.
void LevelStartTest::waveStaysInItsBounds()
{
    QFETCH(int, level);
    // With factor 4, x is a multiple of 4 from 1024 * 4 = 4096 up to (16383 + 1024) * 4 = 69628.
    // The factor thus applies to the scene width as well as to the drawn column.
    const int factor = levelRow(level).waveFactor;
    MainWindow w;
    for (const quint32 seed : { 1u, 77u, 123456u }) {
        GameRandom::seed(seed);
        // Zero is the level the menu has, so the same window can start again for each seed instead
        // of counting as still in play.
        w.level = 0;
        startLevel(w, level);
        int farthest = 0;
        for (int i = 0; i < w.enemyCount; ++i) {
            const Enemy &e = w.enemies[i];
            QCOMPARE(e.x % factor, 0);
            QVERIFY(e.x >= SceneWidth * factor && e.x <= (16383 + SceneWidth) * factor);
            QVERIFY(e.y >= 0 && e.y <= SceneHeight - e.size - 1);
            QVERIFY(e.alive);
            // The goal is the rightmost edge of the wave, not the largest x: a size 128 enemy at
            // 5000 reaches 5128 and outranks a size 32 enemy at 5050, which ends at 5082.
            farthest = std::max(farthest, e.x + e.size);
        }
        QCOMPARE(w.goal, farthest);
        QVERIFY(brokenInvariant(w).isEmpty());
    }
}

// The wave takes three draws per enemy: kind, column, row.
void LevelStartTest::waveDrawsKindThenColumnThenRow()
{
    MainWindow w;
    // The first level has a wave factor of 1, so the expected column below needs no
    // multiplication.
    const int count = levelRow(FirstLevel).enemyCount;
    GameRandom::seed(99);
    std::vector<int> draws;
    for (int i = 0; i < 3 * count; ++i)
        draws.push_back(GameRandom::draw());
    // Seeding again rewinds the sequence, so the start receives the very numbers just recorded. A
    // draw made by the start ahead of the wave would shift all of them.
    GameRandom::seed(99);
    w.startGame(FirstLevel);
    QCOMPARE(w.enemyCount, count);
    const int sizes[] = { 32, 64, 128 };
    const int hitPoints[] = { 10, 50, 100 };
    QPixmap *const pictures[] = { w.enemySmallPixmap, w.enemyMediumPixmap, w.enemyBigPixmap };
    QPixmap *const hitPictures[] = { w.enemySmallHitPixmap, w.enemyMediumHitPixmap, w.enemyBigHitPixmap };
    for (int i = 0; i < count; ++i) {
        const Enemy &e = w.enemies[i];
        // Draws of 7, 20000 and 1000 would give kind 1 (size 64, 50 hit points), x = 3616 + 1024 =
        // 4640 and y = 1000 % 576 = 424. The row depends on the size, so the kind has to be
        // settled first.
        const int kind = draws[3 * i] % 3;
        QCOMPARE(e.size, sizes[kind]);
        QCOMPARE(e.hitPoints, hitPoints[kind]);
        QCOMPARE(e.pixmap, pictures[kind]);
        QCOMPARE(e.hitPixmap, hitPictures[kind]);
        QCOMPARE(e.x, draws[3 * i + 1] % 16384 + SceneWidth);
        QCOMPARE(e.y, draws[3 * i + 2] % (SceneHeight - e.size));
    }
}

void LevelStartTest::levelThreeSkyIsReplacedByTheNextStart()
{
    MainWindow w;
    w.startGame(NightLevel);
    QVERIFY(w.starImage);
    QCOMPARE(w.starImage->size(), QSize(SceneWidth, SceneHeight));
    QCOMPARE(w.starImage->format(), QImage::Format_RGB32);
    for (const QPoint p : { QPoint(0, 0), QPoint(511, 320), QPoint(1023, 639) })
        QCOMPARE(w.starImage->pixel(p), qRgb(0, 0, 0));
    QVERIFY(!w.sceneryPixmap);
    // Set by hand in place of a finished flight; without it a start during play is ignored and the
    // night sky would remain.
    w.levelChaining = true;
    w.startGame(FinalLevel);
    QVERIFY(!w.starImage);
    QVERIFY(w.sceneryPixmap);
}

// Only the menu and a chaining level end may start a level.
void LevelStartTest::pressesDuringPlayAndFlyOffChangeNothing()
{
    MainWindow w;
    w.startGame(1);
    w.redraw();
    const int goal = w.goal, score = w.score, x = w.enemies[0].x;
    // The pointer is kept rather than the picture, because a start gives the window a new canvas.
    const QPixmap *frame = w.frameBuffer;
    pressOnLabel(w, QPoint(800, 300));
    QCOMPARE(w.level, 1);
    QCOMPARE(w.goal, goal);
    QCOMPARE(w.score, score);
    QCOMPARE(w.enemies[0].x, x);
    QCOMPARE(w.frameBuffer, frame);

    // A goal of -1 makes the next frame end the level, without playing until the whole wave has
    // gone by.
    w.goal = -1;
    w.redraw();
    QVERIFY(w.finalTimer.isActive());
    // This spot picks level 1, which is already the current level, so the running flight timer and
    // the LevelEnd screen are what show that nothing restarted.
    pressOnLabel(w, QPoint(100, 300));
    QCOMPARE(w.level, 1);
    QVERIFY(w.finalTimer.isActive());
    QCOMPARE(w.screen(), Screen::LevelEnd);
}

void LevelStartTest::creditsPressReturnsToTheMenuFirst()
{
    MainWindow w;
    w.startGame(2);
    // Used-up health sends the flight to the credits; otherwise level 2 would chain into level 3.
    w.health = 0;
    flyOff(w);
    QCOMPARE(w.screen(), Screen::Credits);
    pressOnLabel(w, QPoint(800, 300));
    QCOMPARE(w.screen(), Screen::Menu);
    QCOMPARE(w.level, 0);
    // The menu keeps the last level's objects until the next start.
    QVERIFY(w.heroPixmap && w.enemies);
    // Returning to the menu does not refill health; the next start does, from its own row.
    QCOMPARE(w.health, 0);
    pressOnLabel(w, bandPoint(NightLevel));
    QCOMPARE(w.level, NightLevel);
    QCOMPARE(w.health, levelRow(NightLevel).health);
}

void LevelStartTest::startResetsTheLevelState()
{
    MainWindow w;
    pressKey(w, Qt::Key_Space);
    QVERIFY(w.firing);
    // Values unlike those of a fresh level, so the checks below can pass only if the start resets
    // them.
    w.heroX = 3;
    w.heroY = 7;
    w.bobPhase = 2.5f;
    w.startGame(1);
    QVERIFY(!w.firing);
    QCOMPARE(w.heroX, 512);
    QCOMPARE(w.heroY, 320);
    QCOMPARE(w.heroDrawX, 512);
    QCOMPARE(w.heroDrawY, 320);
    QCOMPARE(w.bobPhase, 0.0f);
    QCOMPARE(w.score, 0);
    QCOMPARE(w.sceneryOffset, 0);
    QVERIFY(!w.creditsShown && !w.levelChaining);
}

// The level start leaves the move timers alone: the hero moves on from the centre.
void LevelStartTest::heldArrowKeepsMovingAcrossAStart()
{
    MainWindow w;
    pressKey(w, Qt::Key_Right);
    // The step is called directly instead of waiting for the timer. With no level started it
    // leaves the hero at 512.
    w.moveKestraRight();
    QCOMPARE(w.heroX, 512);
    w.startGame(2);
    QVERIFY(w.rightTimer.isActive());
    w.moveKestraRight();
    // One step at level 2's speed of 20 takes the hero from 512 to 532, with no second key press.
    QCOMPARE(w.heroX, SceneWidth / 2 + levelRow(2).heroSpeed);
}

QTEST_MAIN(LevelStartTest)
#include "tst_levelstart.moc"

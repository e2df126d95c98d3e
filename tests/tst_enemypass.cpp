// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "gamefixture.h"

#include <QtTest>

namespace {
enum Drawn { NotDrawn, Normal, Hit };

const QColor Ground(255, 0, 255);

// Replaces the level's wave by the given enemies.
void setWave(MainWindow &w, std::initializer_list<Enemy> wave)
{
    delete[] w.enemies;
    w.enemies = new Enemy[wave.size()];
    std::copy(wave.begin(), wave.end(), w.enemies);
    w.enemyCount = int(wave.size());
}

Enemy smallEnemy(int x, int y, int hitPoints = 10) { return { nullptr, nullptr, hitPoints > 0, x, y, hitPoints, 32 }; }

Enemy withPictures(const MainWindow &w, Enemy enemy)
{
    const bool small = enemy.size == 32, medium = enemy.size == 64;
    enemy.pixmap = small ? w.enemySmallPixmap : medium ? w.enemyMediumPixmap : w.enemyBigPixmap;
    enemy.hitPixmap = small ? w.enemySmallHitPixmap : medium ? w.enemyMediumHitPixmap : w.enemyBigHitPixmap;
    return enemy;
}

// Level 3 hits on the hero's drawn top row, which makes the beam line easy to place.
void fireOnRow(MainWindow &w, int beamRow)
{
    w.startGame(3);
    w.firing = true;
    w.heroDrawX = 0;
    w.heroDrawY = beamRow;
}

QImage emptyScene()
{
    QImage image(1024, 640, QImage::Format_ARGB32_Premultiplied);
    image.fill(Ground);
    return image;
}

// One enemy pass over the window's wave, painted on a plain ground.
QImage runPass(MainWindow &w)
{
    QImage scene = emptyScene();
    QPainter painter(&scene);
    w.moveEnemies(w.enemies, w.enemyCount, painter);
    return scene;
}

QImage expectedScene(const Enemy &before, Drawn drawn)
{
    QImage scene = emptyScene();
    if (drawn != NotDrawn) {
        QPainter painter(&scene);
        painter.drawPixmap(before.x, before.y, drawn == Hit ? *before.hitPixmap : *before.pixmap);
    }
    return scene;
}

// One enemy's turn in the pass: how it starts, and everything the pass may
// change. Each table below sets what its concern varies; plainPass() gives the
// rest.
struct Pass {
    int level;
    bool firing;
    // The hero's drawn left edge and the row its beam hits on.
    QPoint heroAt;
    QPoint enemyAt;
    int hitPoints;
    Drawn drawn;
    int hitPointsAfter;
    int scoreGained;
    int healthLost;
    int xAfter;
};

// A small enemy at a column of the level's scene, passed without fire: drawn,
// unhurt, not escaping, one step further left.
Pass plainPass(int level, int enemyColumn)
{
    Pass pass;
    pass.level = level;
    pass.firing = false;
    pass.heroAt = QPoint(0, 110);
    pass.enemyAt = QPoint(enemyColumn, 100);
    pass.hitPoints = 10;
    pass.drawn = Normal;
    pass.hitPointsAfter = pass.hitPoints;
    pass.scoreGained = 0;
    pass.healthLost = 0;
    pass.xAfter = enemyColumn - levelRow(level).scrollSpeed;
    return pass;
}

void checkPass(const Pass &pass)
{
    MainWindow w;
    w.startGame(pass.level);
    w.firing = pass.firing;
    w.heroDrawX = pass.heroAt.x();
    w.heroDrawY = pass.heroAt.y() - (beamLineOf(w) - w.heroDrawY);
    QCOMPARE(beamLineOf(w), pass.heroAt.y());
    const Enemy before = withPictures(w, smallEnemy(pass.enemyAt.x(), pass.enemyAt.y(), pass.hitPoints));
    setWave(w, { before });
    const int health = w.health;
    RecordingProbe probe;

    const QImage scene = runPass(w);

    QCOMPARE(scene, expectedScene(before, pass.drawn));
    QCOMPARE(w.enemies[0].hitPoints, pass.hitPointsAfter);
    QCOMPARE(w.enemies[0].alive, pass.hitPointsAfter > 0);
    QCOMPARE(w.score, pass.scoreGained);
    QCOMPARE(health - w.health, pass.healthLost);
    QCOMPARE(w.enemies[0].x, pass.xAfter);
    QCOMPARE(w.enemies[0].y, pass.enemyAt.y());
    const bool destroyed = pass.hitPoints > 0 && pass.hitPointsAfter == 0;
    QCOMPARE(probe.count(QStringLiteral("effect Vanish.wav")), destroyed ? 1 : 0);
}
}

class EnemyPassTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void visibility_data();
    void visibility();
    void hitWindow_data();
    void hitWindow();
    void escapeCharge_data();
    void escapeCharge();
    void restingColumn_data();
    void restingColumn();
    void smallEnemyDiesInItsSecondHitFrame();
    void beamHitsEveryEnemyOnItsLine();
    void vanishSoundsFollowArrayOrder();
    void emptyOrNegativeCountDoesNothing();
};

void EnemyPassTest::visibility_data()
{
    QTest::addColumn<bool>("firing");
    QTest::addColumn<int>("enemyColumn");
    QTest::addColumn<int>("drawn");

    // clang-format off
    QTest::newRow("drawn at 1023")    << false << 1023 << int(Normal);
    QTest::newRow("hidden at 1024")   << true  << 1024 << int(NotDrawn);
    QTest::newRow("hidden at -size")  << false << -32  << int(NotDrawn);
    QTest::newRow("drawn at -size+1") << false << -31  << int(Normal);
    // clang-format on
}

// A level-1 enemy is drawn while a column of it is on the scene; a hidden one
// is not hit either.
void EnemyPassTest::visibility()
{
    QFETCH(bool, firing);
    QFETCH(int, enemyColumn);
    QFETCH(int, drawn);
    Pass pass = plainPass(1, enemyColumn);
    pass.firing = firing;
    pass.drawn = Drawn(drawn);
    checkPass(pass);
}

void EnemyPassTest::hitWindow_data()
{
    QTest::addColumn<bool>("firing");
    QTest::addColumn<QPoint>("heroAt");
    QTest::addColumn<int>("enemyColumn");
    QTest::addColumn<bool>("hit");

    const QPoint heroLeft(0, 110);
    // clang-format off
    QTest::newRow("right edges tie: no hit")     << true  << heroLeft      << 68  << false;
    QTest::newRow("right edge one further: hit") << true  << heroLeft      << 69  << true;
    QTest::newRow("beam line 97 misses")         << true  << QPoint(0, 97)  << 500 << false;
    QTest::newRow("beam line 98 hits")           << true  << QPoint(0, 98)  << 500 << true;
    QTest::newRow("beam line 128 hits")          << true  << QPoint(0, 128) << 500 << true;
    QTest::newRow("beam line 129 misses")        << true  << QPoint(0, 129) << 500 << false;
    QTest::newRow("not firing: no hit")          << false << heroLeft      << 500 << false;
    // clang-format on
}

// A level-3 beam hits an enemy of rows 100 to 131 whose right edge lies beyond
// the hero's: one hit frame costs it 5 hit points and gains 5 points.
void EnemyPassTest::hitWindow()
{
    QFETCH(bool, firing);
    QFETCH(QPoint, heroAt);
    QFETCH(int, enemyColumn);
    QFETCH(bool, hit);
    Pass pass = plainPass(3, enemyColumn);
    pass.firing = firing;
    pass.heroAt = heroAt;
    if (hit) {
        pass.drawn = Hit;
        pass.hitPointsAfter = 5;
        pass.scoreGained = 5;
    }
    checkPass(pass);
}

void EnemyPassTest::escapeCharge_data()
{
    QTest::addColumn<int>("enemyColumn");
    QTest::addColumn<bool>("killedByTheBeam");
    QTest::addColumn<int>("healthLost");

    // The step a level-2 enemy moves by in a frame.
    const int s2 = levelRow(2).scrollSpeed;
    // clang-format off
    QTest::newRow("escape charged at -scrollSpeed")      << -s2     << false << 1;
    QTest::newRow("no escape at 0")                      << 0       << false << 0;
    QTest::newRow("no escape at -scrollSpeed-1")         << -s2 - 1 << false << 0;
    QTest::newRow("killed while escaping costs nothing") << -s2     << true  << 0;
    // clang-format on
}

// A level-2 enemy costs one health in the one frame that starts it at minus
// the scroll speed, unless the beam kills it there: the hero far left, firing
// on its row, and the enemy one hit frame from its end.
void EnemyPassTest::escapeCharge()
{
    QFETCH(int, enemyColumn);
    QFETCH(bool, killedByTheBeam);
    QFETCH(int, healthLost);
    Pass pass = plainPass(2, enemyColumn);
    pass.healthLost = healthLost;
    if (killedByTheBeam) {
        pass.firing = true;
        pass.heroAt = QPoint(-200, 110);
        pass.hitPoints = 5;
        pass.drawn = Hit;
        pass.hitPointsAfter = 0;
        pass.scoreGained = 5;
    }
    checkPass(pass);
}

void EnemyPassTest::restingColumn_data()
{
    QTest::addColumn<bool>("firing");
    QTest::addColumn<int>("enemyColumn");
    QTest::addColumn<int>("hitPoints");
    QTest::addColumn<int>("xAfter");

    const int s2 = levelRow(2).scrollSpeed;
    // clang-format off
    QTest::newRow("dead enemy not drawn, still moves") << true  << 500  << 0  << 500 - s2;
    QTest::newRow("moves at -199")                     << false << -199 << 10 << -199 - s2;
    QTest::newRow("rests at -200")                     << false << -200 << 10 << -200;
    // clang-format on
}

// A level-2 enemy moves left, dead or out of sight, until it rests at column
// -200; none of these is drawn, and the dead one is not hit again.
void EnemyPassTest::restingColumn()
{
    QFETCH(bool, firing);
    QFETCH(int, enemyColumn);
    QFETCH(int, hitPoints);
    QFETCH(int, xAfter);
    Pass pass = plainPass(2, enemyColumn);
    pass.firing = firing;
    pass.hitPoints = hitPoints;
    pass.hitPointsAfter = hitPoints;
    pass.drawn = NotDrawn;
    pass.xAfter = xAfter;
    checkPass(pass);
}

void EnemyPassTest::smallEnemyDiesInItsSecondHitFrame()
{
    MainWindow w;
    fireOnRow(w, 110);
    setWave(w, { withPictures(w, smallEnemy(600, 100)) });
    RecordingProbe probe;
    const Enemy first = w.enemies[0];
    QCOMPARE(runPass(w), expectedScene(first, Hit));
    QCOMPARE(w.enemies[0].hitPoints, 5);
    QVERIFY(w.enemies[0].alive);
    QCOMPARE(w.score, 5);
    QVERIFY(probe.events.isEmpty());
    const Enemy second = w.enemies[0];
    QCOMPARE(runPass(w), expectedScene(second, Hit));
    QCOMPARE(w.enemies[0].hitPoints, 0);
    QVERIFY(!w.enemies[0].alive);
    QCOMPARE(w.score, 10);
    QCOMPARE(probe.events, QStringList { QStringLiteral("effect Vanish.wav") });
    QCOMPARE(runPass(w), emptyScene());
    QCOMPARE(w.score, 10);
    QCOMPARE(probe.events.size(), 1);
}

// The beam is not blocked: enemies behind one another on the line are all hit.
void EnemyPassTest::beamHitsEveryEnemyOnItsLine()
{
    MainWindow w;
    fireOnRow(w, 300);
    setWave(w,
        { withPictures(w, { nullptr, nullptr, true, 300, 280, 50, 64 }),
            withPictures(w, { nullptr, nullptr, true, 600, 250, 100, 128 }), withPictures(w, smallEnemy(900, 100)) });
    runPass(w);
    QCOMPARE(w.enemies[0].hitPoints, 45);
    QCOMPARE(w.enemies[1].hitPoints, 95);
    QCOMPARE(w.enemies[2].hitPoints, 10);
    QCOMPARE(w.score, 10);
}

void EnemyPassTest::vanishSoundsFollowArrayOrder()
{
    MainWindow w;
    fireOnRow(w, 110);
    setWave(w,
        { withPictures(w, smallEnemy(400, 100, 5)), withPictures(w, smallEnemy(700, 100, 10)),
            withPictures(w, smallEnemy(800, 90, 5)) });
    RecordingProbe probe;
    runPass(w);
    QCOMPARE(probe.count(QStringLiteral("effect Vanish.wav")), 2);
    QVERIFY(!w.enemies[0].alive && w.enemies[1].alive && !w.enemies[2].alive);
}

void EnemyPassTest::emptyOrNegativeCountDoesNothing()
{
    MainWindow w;
    w.startGame(1);
    const int x = w.enemies[0].x;
    for (const int count : { 0, -3 }) {
        QImage scene = emptyScene();
        QPainter painter(&scene);
        w.moveEnemies(w.enemies, count, painter);
        painter.end();
        QCOMPARE(scene, emptyScene());
        QCOMPARE(w.enemies[0].x, x);
    }
}

QTEST_MAIN(EnemyPassTest)
#include "tst_enemypass.moc"

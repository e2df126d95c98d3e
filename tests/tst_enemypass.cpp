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
}

class EnemyPassTest : public QObject {
    Q_OBJECT

private slots:
    void edges_data();
    void edges();
    void smallEnemyDiesInItsSecondHitFrame();
    void beamHitsEveryEnemyOnItsLine();
    void vanishSoundsFollowArrayOrder();
    void emptyOrNegativeCountDoesNothing();
};

void EnemyPassTest::edges_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("firing");
    // The hero's drawn left edge and the row its beam hits on.
    QTest::addColumn<QPoint>("heroAt");
    QTest::addColumn<QPoint>("enemyAt");
    QTest::addColumn<int>("hitPoints");
    QTest::addColumn<int>("drawn");
    QTest::addColumn<int>("hitPointsAfter");
    QTest::addColumn<int>("scoreGained");
    QTest::addColumn<int>("healthLost");
    QTest::addColumn<int>("xAfter");

    const QPoint heroLeft(0, 110);
    // The steps each level's enemies move by in a frame.
    const int s1 = levelRow(1).scrollSpeed, s2 = levelRow(2).scrollSpeed, s3 = levelRow(3).scrollSpeed;
    // clang-format off
    QTest::newRow("drawn at 1023") << 1 << false << heroLeft << QPoint(1023, 100) << 10 << int(Normal) << 10 << 0 << 0 << 1023 - s1;
    QTest::newRow("hidden at 1024") << 1 << true << heroLeft << QPoint(1024, 100) << 10 << int(NotDrawn) << 10 << 0 << 0 << 1024 - s1;
    QTest::newRow("hidden at -size") << 1 << false << heroLeft << QPoint(-32, 100) << 10 << int(NotDrawn) << 10 << 0 << 0 << -32 - s1;
    QTest::newRow("drawn at -size+1") << 1 << false << heroLeft << QPoint(-31, 100) << 10 << int(Normal) << 10 << 0 << 0 << -31 - s1;
    QTest::newRow("right edges tie: no hit") << 3 << true << heroLeft << QPoint(68, 100) << 10 << int(Normal) << 10 << 0 << 0 << 68 - s3;
    QTest::newRow("right edge one further: hit") << 3 << true << heroLeft << QPoint(69, 100) << 10 << int(Hit) << 5 << 5 << 0 << 69 - s3;
    QTest::newRow("beam line 97 misses") << 3 << true << QPoint(0, 97) << QPoint(500, 100) << 10 << int(Normal) << 10 << 0 << 0 << 500 - s3;
    QTest::newRow("beam line 98 hits") << 3 << true << QPoint(0, 98) << QPoint(500, 100) << 10 << int(Hit) << 5 << 5 << 0 << 500 - s3;
    QTest::newRow("beam line 128 hits") << 3 << true << QPoint(0, 128) << QPoint(500, 100) << 10 << int(Hit) << 5 << 5 << 0 << 500 - s3;
    QTest::newRow("beam line 129 misses") << 3 << true << QPoint(0, 129) << QPoint(500, 100) << 10 << int(Normal) << 10 << 0 << 0 << 500 - s3;
    QTest::newRow("not firing: no hit") << 3 << false << heroLeft << QPoint(500, 100) << 10 << int(Normal) << 10 << 0 << 0 << 500 - s3;
    QTest::newRow("escape charged at -scrollSpeed") << 2 << false << heroLeft << QPoint(-s2, 100) << 10 << int(Normal) << 10 << 0 << 1 << -2 * s2;
    QTest::newRow("no escape at 0") << 2 << false << heroLeft << QPoint(0, 100) << 10 << int(Normal) << 10 << 0 << 0 << -s2;
    QTest::newRow("no escape at -scrollSpeed-1") << 2 << false << heroLeft << QPoint(-s2 - 1, 100) << 10 << int(Normal) << 10 << 0 << 0 << -2 * s2 - 1;
    QTest::newRow("killed while escaping costs nothing") << 2 << true << QPoint(-200, 110) << QPoint(-s2, 100) << 5 << int(Hit) << 0 << 5 << 0 << -2 * s2;
    QTest::newRow("dead enemy not drawn, still moves") << 2 << true << heroLeft << QPoint(500, 100) << 0 << int(NotDrawn) << 0 << 0 << 0 << 500 - s2;
    QTest::newRow("moves at -199") << 2 << false << heroLeft << QPoint(-199, 100) << 10 << int(NotDrawn) << 10 << 0 << 0 << -199 - s2;
    QTest::newRow("rests at -200") << 2 << false << heroLeft << QPoint(-200, 100) << 10 << int(NotDrawn) << 10 << 0 << 0 << -200;
    // clang-format on
}

// One enemy's turn in the pass: drawing, hit, escape and move, each at its edge.
void EnemyPassTest::edges()
{
    QFETCH(int, level);
    QFETCH(bool, firing);
    QFETCH(QPoint, heroAt);
    QFETCH(QPoint, enemyAt);
    QFETCH(int, hitPoints);
    QFETCH(int, drawn);
    QFETCH(int, hitPointsAfter);
    QFETCH(int, scoreGained);
    QFETCH(int, healthLost);
    QFETCH(int, xAfter);
    MainWindow w;
    w.startGame(level);
    w.firing = firing;
    w.heroDrawX = heroAt.x();
    w.heroDrawY = heroAt.y() - (beamLineOf(w) - w.heroDrawY);
    QCOMPARE(beamLineOf(w), heroAt.y());
    const Enemy before = withPictures(w, smallEnemy(enemyAt.x(), enemyAt.y(), hitPoints));
    setWave(w, { before });
    const int health = w.health;
    RecordingProbe probe;

    const QImage scene = runPass(w);

    QCOMPARE(scene, expectedScene(before, Drawn(drawn)));
    QCOMPARE(w.enemies[0].hitPoints, hitPointsAfter);
    QCOMPARE(w.enemies[0].alive, hitPointsAfter > 0);
    QCOMPARE(w.score, scoreGained);
    QCOMPARE(health - w.health, healthLost);
    QCOMPARE(w.enemies[0].x, xAfter);
    QCOMPARE(w.enemies[0].y, enemyAt.y());
    const bool destroyed = hitPoints > 0 && hitPointsAfter == 0;
    QCOMPARE(probe.count(QStringLiteral("effect Vanish.wav")), destroyed ? 1 : 0);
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

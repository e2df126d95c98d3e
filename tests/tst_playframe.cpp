// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "credits.h"
#include "gamefixture.h"
#include "gamerandom.h"
#include "hud.h"

#include <QtTest>

namespace {
// A HUD text as the frame should show it over the scenery at offset 0.
QImage expectedHud(const MainWindow &w, const QString &text, QPointF at)
{
    QPixmap reference(*w.sceneryPixmap);
    QPainter painter(&reference);
    painter.setFont(*w.scoreFont);
    painter.setPen(QColor(255, 220, 220));
    painter.drawText(at, text);
    painter.end();
    return reference.toImage().convertToFormat(QImage::Format_ARGB32);
}

QRect scoreArea() { return QRect(0, 0, 275, 75); }

QRect goalArea() { return QRect(700, 0, 324, 75); }

// The pixels where the text changes the scenery, as the frame paints it.
QRect paintedArea(const MainWindow &w, const QString &text, QPointF at)
{
    const QImage plain = w.sceneryPixmap->toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage written = expectedHud(w, text, at);
    QRect painted;
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x)
            if (plain.pixel(x, y) != written.pixel(x, y))
                painted |= QRect(x, y, 1, 1);
    return painted;
}
}

class PlayFrameTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void endOfPlay_data();
    void endOfPlay();
    void hudTexts_data();
    void hudTexts();
    void textsStayInTheirBoxes_data();
    void textsStayInTheirBoxes();
    void backgroundScrollsAndWraps();
    void endComesInTheExpectedFrame_data();
    void endComesInTheExpectedFrame();
    void nightSkyGainsOneStarPerFrame();
};

void PlayFrameTest::endOfPlay_data()
{
    QTest::addColumn<int>("goal");
    QTest::addColumn<int>("health");
    QTest::addColumn<bool>("stops");
    QTest::newRow("goal -1") << -1 << 5 << true;
    QTest::newRow("goal 0 plays on") << 0 << 5 << false;
    QTest::newRow("health 0") << 100 << 0 << true;
    QTest::newRow("health -2") << 100 << -2 << true;
    QTest::newRow("health 1 plays on") << 100 << 1 << false;
}

// The frame that finds the level over still paints and advances the world.
void PlayFrameTest::endOfPlay()
{
    QFETCH(int, goal);
    QFETCH(int, health);
    QFETCH(bool, stops);
    MainWindow w;
    startLevel(w, 1);
    w.goal = goal;
    w.health = health;
    w.redraw();
    QCOMPARE(!w.redrawTimer.isActive(), stops);
    QCOMPARE(w.finalTimer.isActive(), stops);
    const int step = levelRow(1).scrollSpeed;
    QCOMPARE(w.goal, goal - step);
    QCOMPARE(w.sceneryOffset, -step);
    const QImage frame = shownFrame(w);
    const QImage expected = expectedHud(w, QStringLiteral("goal: %1").arg(goal), QPointF(800, 50));
    QCOMPARE(frame.copy(goalArea()), expected.copy(goalArea()));
    QVERIFY(brokenInvariant(w).isEmpty());
}

void PlayFrameTest::hudTexts_data()
{
    QTest::addColumn<int>("score");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << 0 << "score: 0";
    QTest::newRow("12345 without grouping") << 12345 << "score: 12345";
}

void PlayFrameTest::hudTexts()
{
    QFETCH(int, score);
    QFETCH(QString, text);
    MainWindow w;
    startLevel(w, 2);
    w.score = score;
    w.redraw();
    const QImage expected = expectedHud(w, text, QPointF(10, 50));
    QCOMPARE(shownFrame(w).copy(scoreArea()), expected.copy(scoreArea()));
}

void PlayFrameTest::textsStayInTheirBoxes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QPointF>("at");
    QTest::addColumn<QRect>("box");
    // A wave of the final level holds at most 40000 points; its goal starts below 70000.
    QTest::newRow("score 0") << "score: 0" << Hud::ScoreTextAt << Hud::ScoreTextBox;
    QTest::newRow("score with six digits") << "score: 888888" << Hud::ScoreTextAt << Hud::ScoreTextBox;
    QTest::newRow("goal with six digits") << "goal: 888888" << Hud::GoalTextAt << Hud::GoalTextBox;
    QTest::newRow("goal below zero") << "goal: -16" << Hud::GoalTextAt << Hud::GoalTextBox;
    QTest::newRow("credits' caption") << "final score" << Credits::FinalScoreCaptionAt << Credits::FinalScoreCaptionBox;
}

// A screenshot is read in the boxes to tell whether a text shows: every pixel
// of it lies inside.
void PlayFrameTest::textsStayInTheirBoxes()
{
    QFETCH(QString, text);
    QFETCH(QPointF, at);
    QFETCH(QRect, box);
    MainWindow w;
    startLevel(w, 1);
    const QRect painted = paintedArea(w, text, at);
    QVERIFY2(!painted.isEmpty(), "the text painted nothing");
    const QString where = QStringLiteral("painted from (%1, %2) to (%3, %4)")
                              .arg(painted.left())
                              .arg(painted.top())
                              .arg(painted.right())
                              .arg(painted.bottom());
    QVERIFY2(box.contains(painted), qPrintable(where));
}

// The scenery offset runs 0, -step, ..., -(width - step) and back to 0; two
// copies fill the scene.
void PlayFrameTest::backgroundScrollsAndWraps()
{
    MainWindow w;
    startLevel(w, 1);
    w.enemyCount = 0;
    const QImage scenery = w.sceneryPixmap->toImage().convertToFormat(QImage::Format_ARGB32);
    const int row = 600;
    const int step = levelRow(1).scrollSpeed;
    const int framesPerLap = SceneWidth / step;
    for (int frame = 0; frame <= framesPerLap + 1; ++frame) {
        const int drawn = (frame % framesPerLap) * -step;
        w.redraw();
        QCOMPARE(w.sceneryOffset, drawn - step);
        const QImage shown = shownFrame(w);
        for (int x = 0; x < SceneWidth; x += 7)
            QCOMPARE(shown.pixel(x, row), scenery.pixel((x - drawn) % SceneWidth, row));
    }
}

void PlayFrameTest::endComesInTheExpectedFrame_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("goal");
    QTest::newRow("level 1, goal 100") << 1 << 100;
    QTest::newRow("level 1, goal 103") << 1 << 103;
    QTest::newRow("level 2, goal 64") << 2 << 64;
    QTest::newRow("level 3, goal 0") << 3 << 0;
}

// With a starting goal G play stops in frame floor(G / scroll speed) + 1.
void PlayFrameTest::endComesInTheExpectedFrame()
{
    QFETCH(int, level);
    QFETCH(int, goal);
    MainWindow w;
    startLevel(w, level);
    w.enemyCount = 0;
    w.goal = goal;
    int frame = 0;
    while (w.redrawTimer.isActive()) {
        w.redraw();
        ++frame;
    }
    QCOMPARE(frame - 1, goal / w.scrollSpeed + 1);
}

// Each frame adds one star; the two sky copies show every star exactly once.
void PlayFrameTest::nightSkyGainsOneStarPerFrame()
{
    MainWindow w;
    GameRandom::seed(7);
    startLevel(w, 3);
    w.enemyCount = 0;
    QImage sky = w.starImage->copy();
    for (int frame = 0; frame < 80; ++frame) {
        const int drawn = w.sceneryOffset == -SceneWidth ? 0 : w.sceneryOffset;
        w.redraw();
        int changed = 0;
        for (int y = 0; y < 640; ++y)
            for (int x = 0; x < 1024; ++x)
                changed += w.starImage->pixel(x, y) != sky.pixel(x, y);
        QVERIFY(changed <= 1);
        QCOMPARE(w.starImage->pixel(w.starX, w.starY), qRgb(w.starRed, w.starGreen, w.starBlue));
        sky = w.starImage->copy();

        // Below the HUD and above the hero, the scene is the sky shifted by the offset.
        const QImage shown = shownFrame(w);
        for (int y = 80; y < 250; ++y)
            for (int x = 0; x < 1024; ++x)
                QCOMPARE(shown.pixel(x, y), sky.pixel((x - drawn) % SceneWidth, y));
    }
}

QTEST_MAIN(PlayFrameTest)
#include "tst_playframe.moc"

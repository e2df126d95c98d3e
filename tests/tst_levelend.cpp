// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "gamefixture.h"
#include "ui_mainwindow.h"

#include <QtTest>

namespace {
// The hero leaves at twice its steering speed, and the flight ends with the
// first frame that takes it beyond twice the scene width.
constexpr int FlightEnd = 2 * SceneWidth;
int flightStep(int level) { return 2 * levelRow(level).heroSpeed; }

enum FlightStart { FromTheCentre, LandingOnTheEnd, PassingTheEnd };

int startColumn(int level, FlightStart start)
{
    switch (start) {
    case FromTheCentre:
        return SceneWidth / 2;
    case LandingOnTheEnd:
        return FlightEnd % flightStep(level);
    case PassingTheEnd:
        return FlightEnd % flightStep(level) + 1;
    }
    return 0;
}

QImage expectedCredits(const MainWindow &w, int score, const QColor &textColour)
{
    QPixmap reference(QStringLiteral(":/prefix/Img/Credits.png"));
    QPainter painter(&reference);
    painter.setFont(*w.scoreFont);
    painter.setPen(textColour);
    painter.drawText(QPointF(100, 200), QStringLiteral("final score"));
    painter.drawText(QPointF(150, 250), QString::number(score));
    painter.end();
    return reference.toImage().convertToFormat(QImage::Format_ARGB32);
}

QImage creditsAfter(int level, int health, int score, bool firingAtTheEnd)
{
    MainWindow w;
    startLevel(w, level);
    w.health = health;
    w.score = score;
    w.goal = -1;
    w.redraw();
    w.firing = firingAtTheEnd;
    while (w.finalTimer.isActive())
        w.finalRedraw();
    return w.creditsShown ? shownFrame(w) : QImage();
}
}

class LevelEndTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void campaignDecision_data();
    void campaignDecision();
    void sequenceLength_data();
    void sequenceLength();
    void chainedLevelsLastFrameIsNeverShown();
    void sceneStaysFrozenWhileTheHeroLeaves();
    void nightSkyGainsNoStarDuringTheFlight();
    void creditsShowTheLastScore_data();
    void creditsShowTheLastScore();
    void threeWaysIntoTheCreditsLookAlike();
    void pressesOnTheCredits();
};

void LevelEndTest::campaignDecision_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("health");
    QTest::addColumn<int>("score");
    QTest::addColumn<int>("next");
    for (int level = 1; level <= 4; ++level)
        QTest::newRow(qPrintable(QStringLiteral("level %1, health used up").arg(level))) << level << 0 << 20000 << 0;
    QTest::newRow("level 1 -> 2") << 1 << 1 << 0 << 2;
    QTest::newRow("level 2 -> 3") << 2 << 3 << 0 << 3;
    // The game's rule in its own numbers, not the constant's: a level-3 score
    // above 10000 opens level 4.
    QTest::newRow("level 3 with 10000 -> credits") << 3 << 5 << 10000 << 0;
    QTest::newRow("level 3 with 10001 -> 4") << 3 << 5 << 10001 << 4;
    QTest::newRow("level 4 -> credits") << 4 << 100 << 30000 << 0;
}

// After the flight the campaign goes on to the next level or ends on the credits.
void LevelEndTest::campaignDecision()
{
    QFETCH(int, level);
    QFETCH(int, health);
    QFETCH(int, score);
    QFETCH(int, next);
    MainWindow w;
    startLevel(w, level);
    w.health = health;
    w.score = score;
    flyOff(w);
    QVERIFY(brokenInvariant(w).isEmpty());
    QVERIFY(!w.bobTimer.isActive() || next != 0);
    if (next == 0) {
        QCOMPARE(w.screen(), Screen::Credits);
        QCOMPARE(w.level, level);
        return;
    }
    QCOMPARE(w.screen(), Screen::Play);
    QCOMPARE(w.level, next);
    QCOMPARE(w.heroX, 512);
    QCOMPARE(w.heroY, 320);
    QCOMPARE(w.heroDrawX, 512);
    QCOMPARE(w.heroDrawY, 320);
    QCOMPARE(w.score, 0);
    QCOMPARE(w.health, levelRow(next).health);
}

void LevelEndTest::sequenceLength_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("start");
    QTest::newRow("level 1 from the centre") << 1 << int(FromTheCentre);
    QTest::newRow("level 2 from the centre") << 2 << int(FromTheCentre);
    QTest::newRow("level 3 from the centre") << 3 << int(FromTheCentre);
    QTest::newRow("level 4 from the centre") << 4 << int(FromTheCentre);
    QTest::newRow("level 1 landing on the end paints once more") << 1 << int(LandingOnTheEnd);
    QTest::newRow("level 1 passing the end") << 1 << int(PassingTheEnd);
}

void LevelEndTest::sequenceLength()
{
    QFETCH(int, level);
    QFETCH(int, start);
    MainWindow w;
    startLevel(w, level);
    const int heroX = startColumn(level, FlightStart(start));
    w.heroX = heroX;
    w.health = 0;
    const int frames = (FlightEnd - heroX) / flightStep(level) + 1;
    QCOMPARE(flyOff(w), frames);
    QCOMPARE(w.heroX, heroX + frames * flightStep(level));
}

// A chain hands the label the new level's canvas, never the old level's last frame.
void LevelEndTest::chainedLevelsLastFrameIsNeverShown()
{
    MainWindow w;
    startLevel(w, 1);
    w.redraw();
    const QImage lastPlayFrame = shownFrame(w);
    flyOff(w);
    QCOMPARE(w.level, 2);
    const QImage shown = shownFrame(w);
    QCOMPARE(shown, w.frameBuffer->toImage().convertToFormat(QImage::Format_ARGB32));
    QCOMPARE(shown.pixel(512, 320), qRgb(0, 0, 0));
    QVERIFY(shown != lastPlayFrame);
}

// Only the hero moves: background, score and goal keep the values play ended with.
void LevelEndTest::sceneStaysFrozenWhileTheHeroLeaves()
{
    MainWindow w;
    startLevel(w, 2);
    w.score = 355;
    w.goal = -1;
    w.redraw();
    const int offset = w.sceneryOffset, goal = w.goal;
    w.adjustKestraRelPosition();
    w.finalRedraw();
    const QImage first = shownFrame(w);
    QCOMPARE(w.heroX, SceneWidth / 2 + flightStep(2));
    w.adjustKestraRelPosition();
    w.finalRedraw();
    const QImage second = shownFrame(w);
    QCOMPARE(w.heroX, SceneWidth / 2 + 2 * flightStep(2));
    QCOMPARE(w.sceneryOffset, offset);
    QCOMPARE(w.goal, goal);
    QCOMPARE(w.score, 355);
    // Left of the hero nothing changes from frame to frame.
    QCOMPARE(first.copy(0, 0, 512, 640), second.copy(0, 0, 512, 640));
    QVERIFY(first != second);
}

void LevelEndTest::nightSkyGainsNoStarDuringTheFlight()
{
    MainWindow w;
    startLevel(w, 3);
    for (int i = 0; i < 5; ++i)
        w.redraw();
    w.goal = -1;
    w.redraw();
    const QImage sky = w.starImage->copy();
    w.finalRedraw();
    w.finalRedraw();
    QCOMPARE(*w.starImage, sky);
    // The sky shows left of the hero just as in play, frozen at its offset.
    const QImage shown = shownFrame(w);
    const int drawn = w.sceneryOffset;
    for (int y = 100; y < 250; ++y)
        for (int x = 0; x < 500; ++x)
            QCOMPARE(shown.pixel(x, y), sky.pixel((x - drawn) % 1024, y));
}

void LevelEndTest::creditsShowTheLastScore_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("score");
    QTest::addColumn<bool>("firing");
    QTest::addColumn<QColor>("textColour");
    const QColor hud(255, 220, 220);
    QTest::newRow("score 0") << 1 << 0 << false << hud;
    QTest::newRow("level 1 beam leaves the pen alone") << 1 << 125 << true << hud;
    QTest::newRow("level 2 without fire") << 2 << 4321 << false << hud;
    QTest::newRow("level 2 fire in the last frame") << 2 << 4321 << true << QColor(128, 0, 255);
    QTest::newRow("level 3 fire in the last frame") << 3 << 9000 << true << QColor(100, 100, 255);
    QTest::newRow("level 4 fire in the last frame") << 4 << 23000 << true << QColor(255, 255, 255);
}

// A beam fired in the last frame lends the credits texts its last colour.
void LevelEndTest::creditsShowTheLastScore()
{
    QFETCH(int, level);
    QFETCH(int, score);
    QFETCH(bool, firing);
    QFETCH(QColor, textColour);
    MainWindow reference;
    reference.prepareForPlay();
    const QImage shown = creditsAfter(level, 0, score, firing);
    QVERIFY(!shown.isNull());
    QCOMPARE(shown, expectedCredits(reference, score, textColour));
}

void LevelEndTest::threeWaysIntoTheCreditsLookAlike()
{
    const QImage healthUsedUp = creditsAfter(2, 0, 800, false);
    const QImage nightmareTooLow = creditsAfter(3, 4, 800, false);
    const QImage finalLevelDone = creditsAfter(4, 60, 800, false);
    QVERIFY(!healthUsedUp.isNull());
    QCOMPARE(nightmareTooLow, healthUsedUp);
    QCOMPARE(finalLevelDone, healthUsedUp);
}

// The first press leaves the credits for the menu; only the next starts a level.
void LevelEndTest::pressesOnTheCredits()
{
    MainWindow w;
    startLevel(w, 1);
    w.health = 0;
    flyOff(w);
    QCOMPARE(w.screen(), Screen::Credits);
    // Outside the bands the credits stay.
    pressOnLabel(w, QPoint(0, 300));
    pressOnLabel(w, QPoint(500, 645));
    QCOMPARE(w.screen(), Screen::Credits);
    pressOnLabel(w, QPoint(800, 300));
    QCOMPARE(w.screen(), Screen::Menu);
    QCOMPARE(shownFrame(w), QImage(QStringLiteral(":/prefix/Img/ManeMenu.png")).convertToFormat(QImage::Format_ARGB32));
    pressOnLabel(w, QPoint(100, 300));
    QCOMPARE(w.screen(), Screen::Play);
    QCOMPARE(w.level, 1);

    // A double click hands its second press to the same handler: menu, then the level under it.
    w.health = 0;
    flyOff(w);
    QCOMPARE(w.screen(), Screen::Credits);
    pressOnLabel(w, QPoint(400, 300));
    const QPoint at(400, 300);
    QMouseEvent doubleClick(QEvent::MouseButtonDblClick, QPointF(at), QPointF(w.ui->label->mapToGlobal(at)),
        Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w.ui->label, &doubleClick);
    QCOMPARE(w.screen(), Screen::Play);
    QCOMPARE(w.level, 2);
}

QTEST_MAIN(LevelEndTest)
#include "tst_levelend.moc"

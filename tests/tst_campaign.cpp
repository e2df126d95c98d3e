// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "gamefixture.h"
#include "gamerandom.h"

#include <QtTest>

namespace {
// Longer than any campaign can last: four levels of at most ~4400 frames and their flights.
constexpr int TickLimit = 20000;
// A wave the scripted player wins; it wins most, not all of them.
constexpr quint32 WinnableSeed = 3;

struct Outcome {
    QVector<int> levelsPlayed;
    QVector<int> levelScores;
    bool reachedCredits = false;
    QString broken;
};

// Plays from the menu until the credits show, checking the game's rules after every tick.
Outcome playCampaign(MainWindow &w, ScriptedPlayer &player, QPoint band)
{
    Outcome outcome;
    pressOnLabel(w, band);
    for (int t = 0; t < TickLimit && outcome.broken.isEmpty(); ++t) {
        if (outcome.levelsPlayed.isEmpty() || outcome.levelsPlayed.last() != w.level) {
            outcome.levelsPlayed << w.level;
            outcome.levelScores << 0;
        }
        player.act();
        tick(w);
        if (screenOf(w) != Screen::Credits && w.level == outcome.levelsPlayed.last())
            outcome.levelScores.last() = w.score;
        outcome.broken = brokenInvariant(w);
        if (screenOf(w) == Screen::Credits) {
            outcome.reachedCredits = true;
            break;
        }
    }
    return outcome;
}
}

class CampaignTest : public QObject {
    Q_OBJECT

private slots:
    void aimingPlayerReachesTheFinalLevel();
    void idlePlayerLosesTheFirstLevel();
};

// A good player goes Easy -> Hard -> Nightmare -> final level -> credits -> menu.
void CampaignTest::aimingPlayerReachesTheFinalLevel()
{
    MainWindow w;
    // After the window, which seeds the generator from the clock.
    GameRandom::seed(WinnableSeed);
    ScriptedPlayer player(w, ScriptedPlayer::Aiming);
    const Outcome outcome = playCampaign(w, player, QPoint(100, 300));
    QVERIFY2(outcome.broken.isEmpty(), qPrintable(outcome.broken));
    QVERIFY(outcome.reachedCredits);
    QCOMPARE(outcome.levelsPlayed, (QVector<int> { 1, 2, 3, 4 }));
    QVERIFY2(outcome.levelScores[2] > FinalLevelScoreThreshold, qPrintable(QString::number(outcome.levelScores[2])));
    QVERIFY2(w.health > 0, qPrintable(QString::number(w.health)));
    pressOnLabel(w, QPoint(500, 300));
    QCOMPARE(screenOf(w), Screen::Menu);
    QVERIFY(brokenInvariant(w).isEmpty());
}

void CampaignTest::idlePlayerLosesTheFirstLevel()
{
    MainWindow w;
    GameRandom::seed(5);
    ScriptedPlayer player(w, ScriptedPlayer::Idle);
    const Outcome outcome = playCampaign(w, player, QPoint(100, 300));
    QVERIFY2(outcome.broken.isEmpty(), qPrintable(outcome.broken));
    QVERIFY(outcome.reachedCredits);
    QCOMPARE(outcome.levelsPlayed, QVector<int> { 1 });
    QCOMPARE(w.score, 0);
    QVERIFY(w.health <= 0);
    pressOnLabel(w, QPoint(500, 300));
    QCOMPARE(screenOf(w), Screen::Menu);
}

QTEST_MAIN(CampaignTest)
#include "tst_campaign.moc"

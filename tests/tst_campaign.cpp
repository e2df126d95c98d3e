// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "campaign.h"

#include <QtTest>
#include <numeric>

namespace {
// A wave the scripted player wins; it wins most, not all of them.
constexpr quint32 WinnableSeed = 3;

QVector<int> everyLevel()
{
    QVector<int> levels(LevelCount);
    std::iota(levels.begin(), levels.end(), FirstLevel);
    return levels;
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
    CampaignPlan plan;
    plan.seed = WinnableSeed;
    const CampaignOutcome outcome = playCampaign(plan);
    QVERIFY2(outcome.broken.isEmpty(), qPrintable(outcome.broken));
    QCOMPARE(outcome.levels, everyLevel());
    const int nightScore = outcome.levelScores[NightLevel - FirstLevel];
    QVERIFY2(nightScore > FinalLevelScoreThreshold, qPrintable(QString::number(nightScore)));
    QVERIFY2(outcome.survived(), qPrintable(QString::number(outcome.finalHealth)));
}

void CampaignTest::idlePlayerLosesTheFirstLevel()
{
    CampaignPlan plan;
    plan.seed = 5;
    plan.style = ScriptedPlayer::Idle;
    const CampaignOutcome outcome = playCampaign(plan);
    QVERIFY2(outcome.broken.isEmpty(), qPrintable(outcome.broken));
    QCOMPARE(outcome.levels, QVector<int> { FirstLevel });
    QCOMPARE(outcome.finalScore, 0);
    QVERIFY(!outcome.survived());
}

QTEST_MAIN(CampaignTest)
#include "tst_campaign.moc"

// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "campaign.h"

#include <QtTest>
#include <numeric>

namespace {
// A fixed handful of waves. The scripted player wins most of them, not all,
// and a change to one level's toughness may turn any one of them either way;
// it takes a change to the game to make the player lose them all.
constexpr quint32 Seeds[] = { 1, 2, 3, 4, 5, 6 };

QVector<int> everyLevel()
{
    QVector<int> levels(LevelCount);
    std::iota(levels.begin(), levels.end(), FirstLevel);
    return levels;
}

CampaignOutcome playWave(quint32 seed, ScriptedPlayer::Style style)
{
    CampaignPlan plan;
    plan.seed = seed;
    plan.style = style;
    return playCampaign(plan);
}

int nightScoreOf(const CampaignOutcome &outcome) { return outcome.levelScores.value(NightLevel - FirstLevel); }

QString summaryOf(quint32 seed, const CampaignOutcome &outcome)
{
    QStringList scores;
    for (const int score : outcome.levelScores)
        scores << QString::number(score);
    return QStringLiteral("seed %1: scores %2, health %3")
        .arg(seed)
        .arg(scores.join(QLatin1Char(' ')))
        .arg(outcome.finalHealth);
}

// Why the credits came: the final level played, a level lost, or a night
// level that did not score above the threshold. Empty when the rules explain it.
QString unexplainedEnd(const CampaignOutcome &outcome)
{
    if (outcome.highestLevel() == FinalLevel)
        return nightScoreOf(outcome) > FinalLevelScoreThreshold
            ? QString()
            : QStringLiteral("the final level opened for a night score of %1").arg(nightScoreOf(outcome));
    if (!outcome.survived())
        return QString();
    if (outcome.highestLevel() != NightLevel)
        return QStringLiteral("the credits came after level %1 with health left").arg(outcome.highestLevel());
    return nightScoreOf(outcome) <= FinalLevelScoreThreshold
        ? QString()
        : QStringLiteral("a night score of %1 did not open the final level").arg(nightScoreOf(outcome));
}
}

class CampaignTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aimingPlayerReachesTheFinalLevel();
    void idlePlayerLosesTheFirstLevel_data();
    void idlePlayerLosesTheFirstLevel();
};

// A good player goes Easy -> Hard -> Nightmare -> final level -> credits -> menu
// on at least one wave of the handful, which are played in turn until one is
// won to the end. Every wave played keeps the order of the levels, and its
// credits come when the rules say.
void CampaignTest::aimingPlayerReachesTheFinalLevel()
{
    QStringList notWon;
    for (const quint32 seed : Seeds) {
        const CampaignOutcome outcome = playWave(seed, ScriptedPlayer::Aiming);
        const QString summary = summaryOf(seed, outcome);
        qInfo("%s", qPrintable(summary));
        QVERIFY2(outcome.broken.isEmpty(), qPrintable(outcome.broken));
        QCOMPARE(outcome.levels, everyLevel().mid(0, outcome.levelsPlayed()));
        const QString unexplained = unexplainedEnd(outcome);
        QVERIFY2(unexplained.isEmpty(), qPrintable(summary + QStringLiteral(": ") + unexplained));
        if (outcome.highestLevel() == FinalLevel && outcome.survived())
            return;
        notWon << summary;
    }
    QFAIL(qPrintable(QStringLiteral("the aiming player won no wave to the end: ") + notWon.join(QStringLiteral("; "))));
}

void CampaignTest::idlePlayerLosesTheFirstLevel_data()
{
    QTest::addColumn<quint32>("seed");
    for (const quint32 seed : Seeds)
        QTest::addRow("seed %u", seed) << seed;
}

// An idle player never scores and loses the first level, on every wave.
void CampaignTest::idlePlayerLosesTheFirstLevel()
{
    QFETCH(quint32, seed);
    const CampaignOutcome outcome = playWave(seed, ScriptedPlayer::Idle);
    QVERIFY2(outcome.broken.isEmpty(), qPrintable(outcome.broken));
    QCOMPARE(outcome.levels, QVector<int> { FirstLevel });
    QCOMPARE(outcome.finalScore, 0);
    QVERIFY(!outcome.survived());
}

QTEST_MAIN(CampaignTest)
#include "tst_campaign.moc"

// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "campaign.h"

#include <QElapsedTimer>
#include <QPixmapCache>
#include <QtTest>
#include <algorithm>

Q_DECLARE_METATYPE(CampaignPlan)

namespace {
// Without AEROLUME_SOAK_CAMPAIGNS the soak plays for about this long
// (AEROLUME_SOAK_SECONDS overrides it), and never fewer campaigns than it
// takes to compare the last with the first.
constexpr int DefaultSoakSeconds = 300;
constexpr int FewestSoakCampaigns = 2;
// Held memory may differ this much between the first and the last campaign:
// far below what one leaked level leaves behind (a 2.6 MB frame, an enemy
// table), above what Qt's font and glyph caches settle on.
constexpr qint64 HeapToleranceBytes = 256 * 1024;
// The cut waves keep the campaign short enough for memcheck.
constexpr int ShortLevelFrames = 250;

// Six campaigns make a cycle in which both players start once on every band.
CampaignPlan soakPlan(int index)
{
    CampaignPlan plan;
    plan.seed = quint32(index + 1);
    plan.style = index % 2 ? ScriptedPlayer::Idle : ScriptedPlayer::Aiming;
    plan.firstLevel = index % 3 + 1;
    return plan;
}

QString styleName(ScriptedPlayer::Style style)
{
    return style == ScriptedPlayer::Aiming ? QStringLiteral("aiming") : QStringLiteral("idle");
}

// What Qt keeps for its own sake is let go before the heap is read: the pixmap
// cache holds the last pictures loaded, up to its own limit.
qint64 settledHeapBytes()
{
    QPixmapCache::clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return liveHeapBytes();
}

struct SoakBudget {
    int campaigns = 0;
    qint64 milliseconds = 0;

    static SoakBudget fromEnvironment()
    {
        SoakBudget budget;
        bool given = false;
        budget.campaigns = qEnvironmentVariableIntValue("AEROLUME_SOAK_CAMPAIGNS", &given);
        if (!given) {
            bool secondsGiven = false;
            const int seconds = qEnvironmentVariableIntValue("AEROLUME_SOAK_SECONDS", &secondsGiven);
            budget.milliseconds = qint64(secondsGiven ? seconds : DefaultSoakSeconds) * 1000;
        }
        return budget;
    }

    bool allowsAnother(int played, qint64 elapsed, qint64 longest) const
    {
        if (campaigns > 0)
            return played < campaigns;
        return played < FewestSoakCampaigns || elapsed + longest <= milliseconds;
    }
};
}

class SoakTest : public QObject {
    Q_OBJECT

private slots:
    void campaignsKeepTheirInvariantsAndMemory();
    void shortCampaign_data();
    void shortCampaign();
};

// Seeded campaigns of both players, one after another in full, keep every
// frame within the game's rules and leave the heap as the first one left it.
void SoakTest::campaignsKeepTheirInvariantsAndMemory()
{
    const SoakBudget budget = SoakBudget::fromEnvironment();
    QElapsedTimer clock;
    clock.start();
    qint64 longest = 0;
    qint64 firstHeap = 0;
    qint64 lastHeap = 0;
    qint64 highestHeap = 0;
    int played = 0;
    int survived = 0;
    qint64 frames = 0;
    while (budget.allowsAnother(played, clock.elapsed(), longest)) {
        const CampaignPlan plan = soakPlan(played);
        const qint64 startedAt = clock.elapsed();
        const CampaignOutcome outcome = playCampaign(plan);
        QVERIFY2(outcome.broken.isEmpty(), qPrintable(outcome.broken));
        const qint64 took = clock.elapsed() - startedAt;
        longest = std::max(longest, took);
        ++played;
        survived += outcome.survived() ? 1 : 0;
        frames += outcome.frames;
        lastHeap = settledHeapBytes();
        if (played == 1)
            firstHeap = lastHeap;
        highestHeap = std::max(highestHeap, lastHeap);
        qInfo("campaign %d: seed %u, %s from level %d, %d levels up to %d, %d frames, score %d, health %d, "
              "%lld ms, heap %lld, resident %lld",
            played, plan.seed, qPrintable(styleName(plan.style)), plan.firstLevel, outcome.levelsPlayed,
            outcome.highestLevel, outcome.frames, outcome.finalScore, outcome.finalHealth, took, lastHeap,
            residentBytes());
    }
    qInfo("%d campaigns (%d survived, %d lost), %lld frames in %lld ms; heap after the first %lld, "
          "after the last %lld, highest %lld",
        played, survived, played - survived, frames, clock.elapsed(), firstHeap, lastHeap, highestHeap);

    QVERIFY2(survived > 0 && survived < played, "the soak did not mix won and lost campaigns");
    QVERIFY2(lastHeap - firstHeap <= HeapToleranceBytes,
        qPrintable(QStringLiteral("the heap grew by %1 bytes over %2 campaigns").arg(lastHeap - firstHeap).arg(played)));
}

void SoakTest::shortCampaign_data()
{
    QTest::addColumn<CampaignPlan>("plan");
    CampaignPlan throughEveryLevel;
    throughEveryLevel.seed = 7;
    throughEveryLevel.framesPerLevel = ShortLevelFrames;
    throughEveryLevel.openFinalLevel = true;
    QTest::newRow("aiming from Easy through the final level, cut waves") << throughEveryLevel;
    CampaignPlan lostOnHard;
    lostOnHard.seed = 8;
    lostOnHard.style = ScriptedPlayer::Idle;
    lostOnHard.firstLevel = 2;
    QTest::newRow("idle on Hard until health runs out") << lostOnHard;
    CampaignPlan lostAtNight = lostOnHard;
    lostAtNight.seed = 9;
    lostAtNight.firstLevel = 3;
    QTest::newRow("idle on Nightmare until health runs out") << lostAtNight;
}

// One short campaign of each kind, short enough to run under memcheck.
void SoakTest::shortCampaign()
{
    QFETCH(CampaignPlan, plan);
    const CampaignOutcome outcome = playCampaign(plan);
    QVERIFY2(outcome.broken.isEmpty(), qPrintable(outcome.broken));
    if (plan.style == ScriptedPlayer::Aiming) {
        QCOMPARE(outcome.levelsPlayed, 4);
        QVERIFY(outcome.survived());
    } else {
        QCOMPARE(outcome.levelsPlayed, 1);
        QVERIFY(!outcome.survived());
    }
}

QTEST_MAIN(SoakTest)
#include "tst_soak.moc"

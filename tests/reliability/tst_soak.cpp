// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "campaign.h"
#include "processmemory.h"

#include <QElapsedTimer>
#include <QPixmapCache>
#include <QtTest>
#include <algorithm>

Q_DECLARE_METATYPE(CampaignPlan)

namespace {
// Without AEROLUME_SOAK_CAMPAIGNS the soak starts campaigns for this long
// (AEROLUME_SOAK_SECONDS overrides it), and never fewer than it takes to
// compare the last with the first.
constexpr int DefaultSoakSeconds = 300;
constexpr int FewestSoakCampaigns = 2;
// QtTest's watchdog gives a test function five minutes; the soak's own limit
// is its budget plus one more campaign, which takes at most this long even in
// the sanitizer build.
constexpr int SlowestCampaignSeconds = 900;
// Held memory may grow this much from the first to the last campaign: what
// Qt's caches still take in after the first campaign, plus what Qt Multimedia
// keeps of every sound effect the game creates (about 0.6 kB each, five or so
// a campaign). One leaked level leaves far more behind: a 2.6 MB frame, an
// enemy table of up to 13 kB.
constexpr qint64 HeapToleranceBytes = 128 * 1024;
constexpr qint64 HeapToleranceBytesPerCampaign = 4 * 1024;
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

// How many campaigns to play: AEROLUME_SOAK_CAMPAIGNS of them, or as many as
// fit in AEROLUME_SOAK_SECONDS (DefaultSoakSeconds without either).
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

    bool allowsAnother(int played, qint64 elapsed) const
    {
        if (campaigns > 0)
            return played < campaigns;
        return played < FewestSoakCampaigns || elapsed < milliseconds;
    }

    qint64 mostMilliseconds() const
    {
        const qint64 slowestCampaign = qint64(SlowestCampaignSeconds) * 1000;
        return campaigns > 0 ? campaigns * slowestCampaign : milliseconds + slowestCampaign;
    }
};

// What the soak saw, campaign after campaign.
struct SoakTally {
    int played = 0;
    int survived = 0;
    int wonALevel = 0;
    qint64 frames = 0;
    qint64 firstHeap = 0;
    qint64 lastHeap = 0;
    qint64 highestHeap = 0;

    void add(const CampaignPlan &plan, const CampaignOutcome &outcome, qint64 took)
    {
        ++played;
        survived += outcome.survived() ? 1 : 0;
        wonALevel += outcome.levelsWon() > 0 ? 1 : 0;
        frames += outcome.frames;
        lastHeap = settledHeapBytes();
        firstHeap = played == 1 ? lastHeap : firstHeap;
        highestHeap = std::max(highestHeap, lastHeap);
        qInfo("campaign %d: seed %u, %s from level %d, %d levels up to %d, %d frames, score %d, health %d, "
              "%lld ms, heap %lld, resident %lld",
            played, plan.seed, qPrintable(styleName(plan.style)), plan.firstLevel, outcome.levelsPlayed(),
            outcome.highestLevel(), outcome.frames, outcome.finalScore, outcome.finalHealth, took, lastHeap,
            residentBytes());
    }

    void report(qint64 elapsed) const
    {
        qInfo("%d campaigns (%d won a level, %d survived to the credits, %d lost), %lld frames in %lld ms; "
              "heap after the first %lld, after the last %lld, highest %lld",
            played, wonALevel, survived, played - survived, frames, elapsed, firstHeap, lastHeap, highestHeap);
    }

    bool mixed() const { return wonALevel > 0 && survived < played; }
    qint64 heapGrowth() const { return lastHeap - firstHeap; }
    qint64 heapTolerance() const { return HeapToleranceBytes + played * HeapToleranceBytesPerCampaign; }
};
}

class SoakTest : public QObject {
    Q_OBJECT

public:
    SoakTest()
    {
        if (!qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT"))
            qputenv("QTEST_FUNCTION_TIMEOUT", QByteArray::number(SoakBudget::fromEnvironment().mostMilliseconds()));
    }

private Q_SLOTS:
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
    SoakTally tally;
    while (budget.allowsAnother(tally.played, clock.elapsed())) {
        const CampaignPlan plan = soakPlan(tally.played);
        const qint64 startedAt = clock.elapsed();
        const CampaignOutcome outcome = playCampaign(plan);
        QVERIFY2(outcome.broken.isEmpty(), qPrintable(outcome.broken));
        tally.add(plan, outcome, clock.elapsed() - startedAt);
    }
    tally.report(clock.elapsed());

    if (tally.played >= FewestSoakCampaigns)
        QVERIFY2(tally.mixed(), "the soak did not mix won and lost campaigns");
    const QString growth = QStringLiteral("the heap grew by %1 bytes over %2 campaigns, more than %3")
                               .arg(tally.heapGrowth())
                               .arg(tally.played)
                               .arg(tally.heapTolerance());
    QVERIFY2(tally.heapGrowth() <= tally.heapTolerance(), qPrintable(growth));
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
    lostAtNight.firstLevel = NightLevel;
    QTest::newRow("idle on Nightmare until health runs out") << lostAtNight;
}

// One short campaign of each kind, short enough to run under memcheck.
void SoakTest::shortCampaign()
{
    QFETCH(CampaignPlan, plan);
    const CampaignOutcome outcome = playCampaign(plan);
    QVERIFY2(outcome.broken.isEmpty(), qPrintable(outcome.broken));
    if (plan.style == ScriptedPlayer::Aiming) {
        QCOMPARE(outcome.levelsPlayed(), LevelCount);
        QVERIFY(outcome.survived());
    } else {
        QCOMPARE(outcome.levelsPlayed(), 1);
        QVERIFY(!outcome.survived());
    }
}

QTEST_MAIN(SoakTest)
#include "tst_soak.moc"

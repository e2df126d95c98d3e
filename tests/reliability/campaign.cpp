// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "campaign.h"
#include "gamerandom.h"

#include <QCoreApplication>
#include <QFile>
#include <algorithm>

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer's runtime counts the bytes it has handed out and not
// got back; GCC ships no header that declares the call.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif
#include <unistd.h>

namespace {
// A full final-level wave takes about 4400 frames and a fly-off under a
// hundred; a campaign that has not reached the credits after this many frames
// per level it may play is stuck.
constexpr int FrameLimitPerLevel = 6000;
constexpr int MostLevelsPerCampaign = 4;
constexpr int MenuPressRow = 300;
constexpr int BandCentres[] = { 170, 510, 850 };

struct CampaignRun {
    MainWindow &window;
    const CampaignPlan &plan;
    CampaignOutcome outcome;
    int shownLevel = 0;

    QString brokenAt(const QString &rule) const
    {
        return QStringLiteral("seed %1, level %2, frame %3: %4")
            .arg(plan.seed)
            .arg(window.level)
            .arg(outcome.frames)
            .arg(rule);
    }

    // A new level has begun when the level number moves: from the menu press
    // or from the chaining inside a fly-off tick.
    void noteLevelStart()
    {
        if (window.level == shownLevel || window.level == 0)
            return;
        shownLevel = window.level;
        ++outcome.levelsPlayed;
        outcome.highestLevel = std::max(outcome.highestLevel, shownLevel);
        if (plan.framesPerLevel > 0)
            window.goal = std::min(window.goal, plan.framesPerLevel * window.scrollSpeed);
        if (plan.openFinalLevel && shownLevel == NightLevel)
            window.score = FinalLevelOpeningScore;
    }

    bool playUntilCredits(ScriptedPlayer &player)
    {
        const int frameLimit = FrameLimitPerLevel * MostLevelsPerCampaign;
        while (screenOf(window) != Screen::Credits) {
            if (outcome.frames >= frameLimit) {
                outcome.broken = brokenAt(QStringLiteral("no credits after %1 frames").arg(frameLimit));
                return false;
            }
            player.act();
            tick(window);
            // Hands over what the sound objects queued, so that it cannot pile up
            // between two windows; no timer is dispatched here.
            QCoreApplication::sendPostedEvents();
            ++outcome.frames;
            noteLevelStart();
            const QString rule = brokenInvariant(window);
            if (!rule.isEmpty()) {
                outcome.broken = brokenAt(rule);
                return false;
            }
        }
        return true;
    }
};
}

QPoint bandPoint(int level) { return QPoint(BandCentres[level - 1], MenuPressRow); }

CampaignOutcome playCampaign(const CampaignPlan &plan)
{
    MainWindow window;
    // The window seeds the game's random source from the clock; the plan's
    // seed replaces it before the first wave is drawn.
    GameRandom::seed(plan.seed);
    CampaignRun run { window, plan, {} };
    ScriptedPlayer player(window, plan.style);

    pressOnLabel(window, bandPoint(plan.firstLevel));
    run.noteLevelStart();
    if (window.level != plan.firstLevel || screenOf(window) != Screen::Play) {
        run.outcome.broken = run.brokenAt(QStringLiteral("the menu press did not start the level"));
        return run.outcome;
    }
    if (!run.playUntilCredits(player))
        return run.outcome;
    run.outcome.finalScore = window.score;
    run.outcome.finalHealth = window.health;

    pressOnLabel(window, bandPoint(plan.firstLevel));
    if (screenOf(window) != Screen::Menu)
        run.outcome.broken = run.brokenAt(QStringLiteral("a press on the credits did not lead to the menu"));
    else if (const QString rule = brokenInvariant(window); !rule.isEmpty())
        run.outcome.broken = run.brokenAt(rule);
    return run.outcome;
}

qint64 liveHeapBytes()
{
#if defined(__SANITIZE_ADDRESS__)
    return qint64(__sanitizer_get_current_allocated_bytes());
#else
    return qint64(mallinfo2().uordblks);
#endif
}

qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.value(1).toLongLong() * sysconf(_SC_PAGESIZE);
}

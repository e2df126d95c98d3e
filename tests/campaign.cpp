// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "campaign.h"
#include "gamerandom.h"
#include "menubands.h"

#include <QCoreApplication>
#include <algorithm>

namespace {
// A full final-level wave takes about 4400 frames and a fly-off under a
// hundred; a campaign that has not reached the credits after this many frames
// per level it may play is stuck.
constexpr int FrameLimitPerLevel = 6000;
constexpr int MenuPressRow = 300;

struct CampaignRun {
    MainWindow &window;
    const CampaignPlan &plan;
    CampaignOutcome outcome;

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
        if (window.level == 0 || (!outcome.levels.isEmpty() && window.level == outcome.levels.last()))
            return;
        outcome.levels << window.level;
        outcome.levelScores << 0;
        if (plan.framesPerLevel > 0)
            window.goal = std::min(window.goal, plan.framesPerLevel * window.scrollSpeed);
        if (plan.openFinalLevel && window.level == NightLevel)
            window.score = FinalLevelOpeningScore;
    }

    // The credits show the last level's score too, but no longer its level's.
    void noteScore()
    {
        if (window.screen() != Screen::Credits)
            outcome.levelScores.last() = window.score;
    }

    bool playUntilCredits(ScriptedPlayer &player)
    {
        const int frameLimit = FrameLimitPerLevel * LevelCount;
        while (window.screen() != Screen::Credits) {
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
            noteScore();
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

// The middle of the level's band on the menu.
QPoint bandPoint(int level)
{
    const int band = level - FirstLevel;
    return QPoint((menuBandFirstColumn(band) + menuBandEndColumn(band)) / 2, MenuPressRow);
}

int CampaignOutcome::highestLevel() const
{
    return levels.isEmpty() ? 0 : *std::max_element(levels.begin(), levels.end());
}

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
    if (window.level != plan.firstLevel || window.screen() != Screen::Play) {
        run.outcome.broken = run.brokenAt(QStringLiteral("the menu press did not start the level"));
        return run.outcome;
    }
    if (!run.playUntilCredits(player))
        return run.outcome;
    run.outcome.finalScore = window.score;
    run.outcome.finalHealth = window.health;

    pressOnLabel(window, bandPoint(plan.firstLevel));
    if (window.screen() != Screen::Menu)
        run.outcome.broken = run.brokenAt(QStringLiteral("a press on the credits did not lead to the menu"));
    else if (const QString rule = brokenInvariant(window); !rule.isEmpty())
        run.outcome.broken = run.brokenAt(rule);
    return run.outcome;
}

// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gamefixture.h"

#include <QPoint>
#include <QString>
#include <QVector>
#include <QtGlobal>

// A press inside the menu panel that starts the given level (one the menu offers).
QPoint bandPoint(int level);

struct CampaignPlan {
    quint32 seed = 1;
    ScriptedPlayer::Style style = ScriptedPlayer::Aiming;
    int firstLevel = FirstLevel;
    // Zero plays every wave in full; otherwise each level is cut to about this
    // many play frames by lowering its goal when it starts.
    int framesPerLevel = 0;
    // Raises the score when the night level starts, so that its end opens the
    // final level even when the waves are cut short.
    bool openFinalLevel = false;
};

// How one campaign ended. An empty `broken` means every frame kept the
// game's invariants and the campaign came back to the menu.
struct CampaignOutcome {
    QString broken;
    int frames = 0;
    // The levels in the order they were played, and the score each ended with.
    QVector<int> levels;
    QVector<int> levelScores;
    int finalScore = 0;
    int finalHealth = 0;
    int levelsPlayed() const { return levels.size(); }
    int highestLevel() const;
    bool survived() const { return finalHealth > 0; }
    // Every level but a lost last one ended with its wave gone.
    int levelsWon() const { return survived() ? levelsPlayed() : levelsPlayed() - 1; }
};

// One campaign as the player sees it: a new window, a press on the menu, the
// scripted player until the credits show, a press back to the menu. The
// game's rules are checked after every tick.
CampaignOutcome playCampaign(const CampaignPlan &plan);

// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The beams. Each has a painter of its own name; the level table says which
// one a level fires.
enum class Beam { Love, Lightning, Nightmare, Daymare };

// The hero edge a beam's rows are measured from.
enum class BeamEdge { Top, Bottom };

constexpr int MaxBeamLineGroups = 6;
constexpr int MaxRowsPerBeamLineGroup = 2;
// Line beams start this far right of the hero's right edge and end at the
// scene's last column.
constexpr int LineBeamGap = 4;

// One colour of a line beam and its rows, drawn in the order listed.
struct BeamLineGroup {
    int red, green, blue, alpha;
    int rowCount;
    int rows[MaxRowsPerBeamLineGroup];
};

// Where the beam picture lands: offsets from the hero's right edge and from
// the beam's edge, and the drawn size.
struct BeamPicture {
    int dx, dy, width, height;
};

// How a beam looks and where it hits. A beam without lines is a row of
// pictures repeated every picture width from the picture's place to the
// scene's right edge; a line beam draws its lines, then the picture once on top.
struct BeamStyle {
    BeamEdge edge;
    int lineGroupCount;
    BeamLineGroup lineGroups[MaxBeamLineGroups];
    BeamPicture picture;
    // The one row, as an offset from the edge, on which the beam hits enemies.
    int hitRow;
};

// Everything that differs between the four levels.
struct LevelRow {
    const char *heroPicture;
    const char *beamPicture;
    // Null for the night-sky level, whose background is painted while it plays.
    const char *sceneryPicture;
    const char *musicFile;
    const char *fireSoundFile;
    int heroSpeed;
    int scrollSpeed;
    int enemyCount;
    int health;
    // Stretches the wave's start columns as much as the scroll speed grows, so
    // that every level lasts about as long.
    int waveFactor;
    Beam beam;
};

constexpr int FirstLevel = 1;
constexpr int FinalLevel = 4;
constexpr int LevelCount = FinalLevel - FirstLevel + 1;
// The last level the menu offers, played under a night sky that gains a star
// every frame. Its end opens the final level for a score above the threshold;
// the levels before it chain to the next one.
constexpr int NightLevel = 3;
constexpr int FinalLevelScoreThreshold = 10000;

// Levels FirstLevel to FinalLevel.
const LevelRow &levelRow(int level);
const BeamStyle &beamStyle(Beam beam);

// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "leveltable.h"

#include "scene.h"

#include <iterator>

namespace {
// One row a level, in three lines under the field names.
// clang-format off
constexpr LevelRow levels[LevelCount] = {
    // heroPicture                  beamPicture                        sceneryPicture
    // musicFile                 fireSoundFile
    // heroSpeed   scrollSpeed   enemyCount   health   waveFactor    beam
    { ":/prefix/Img/Sorla.png",    ":/prefix/Img/LoveBeam.png",       ":/prefix/Img/SorlaScenery.png",
      "./Sfx/Sorlabelles.mp3",  "./Sfx/Love.wav",
              10,            4,          50,       5,           1,  Beam::Love },
    { ":/prefix/Img/Kestra.png",   ":/prefix/Img/Beam.png",           ":/prefix/Img/KestraScenery.png",
      "./Sfx/Stealth.mp3",      "./Sfx/Lightning.wav",
              20,            8,         100,      10,           2,  Beam::Lightning },
    { ":/prefix/Img/Ombrel.png",   ":/prefix/Img/NightmareBeam.png",  nullptr,
      "./Sfx/Moon.mp3",         "./Sfx/Nightmare.wav",
              40,           16,         200,      30,           4,  Beam::Nightmare },
    { ":/prefix/Img/Aurelle.png",  ":/prefix/Img/NightmareBeam.png",  ":/prefix/Img/AureleScenery.png",
      "./Sfx/Sun.mp3",          "./Sfx/Daymare.wav",
              40,           16,         400,     100,           4,  Beam::Daymare },
};

// In the order of the Beam names. Colours are red, green, blue, alpha; the
// translucent fringes blend over what the frame shows below them.
constexpr BeamStyle beams[] = {
    // A row of hearts from just inside the hero, hitting on their bottom row.
    { BeamEdge::Bottom, 0, {}, { -4, -18, 30, 10 }, -9 },
    // Six rainbow lines up from the hero's bottom edge, hitting on the yellow one.
    { BeamEdge::Bottom, 6,
      { { 255,   0,   0, 255, 1, { -5 } },
        { 255, 128,   0, 255, 1, { -4 } },
        { 255, 255,   0, 255, 1, { -3 } },
        {   0, 255,   0, 255, 1, { -2 } },
        {   0,   0, 255, 255, 1, { -1 } },
        { 128,   0, 255, 255, 1, {  0 } } },
      { -4, -18, 32, 32 }, -3 },
    // Seven lines centred on the hero's top edge: light fringes, a blue core.
    { BeamEdge::Top, 4,
      { { 255, 255, 255, 100, 2, { -3, 3 } },
        { 255, 255, 255, 150, 2, { -2, 2 } },
        { 200, 200, 255, 255, 2, { -1, 1 } },
        { 100, 100, 255, 255, 1, {  0 } } },
      { -10, -16, 32, 32 }, 0 },
    // The same in yellow and white.
    { BeamEdge::Top, 4,
      { { 255, 255,   0, 100, 2, { -3, 3 } },
        { 255, 255,   0, 255, 2, { -2, 2 } },
        { 255, 255, 128, 255, 2, { -1, 1 } },
        { 255, 255, 255, 255, 1, {  0 } } },
      { -10, -16, 32, 32 }, 0 },
};
// clang-format on
static_assert(std::size(beams) == int(Beam::Daymare) + 1, "one style per beam");

// The hit row lies on a drawn line of the beam, or within its row of pictures.
constexpr bool hitsWhereItShows(const BeamStyle &beam)
{
    if (beam.lineGroupCount == 0)
        return beam.picture.dy <= beam.hitRow && beam.hitRow < beam.picture.dy + beam.picture.height;
    for (int g = 0; g < beam.lineGroupCount; ++g) {
        const BeamLineGroup &group = beam.lineGroups[g];
        for (int r = 0; r < group.rowCount; ++r) {
            if (group.rows[r] == beam.hitRow)
                return true;
        }
    }
    return false;
}

constexpr bool everyBeamHitsWhereItShows()
{
    for (const BeamStyle &beam : beams) {
        if (!hitsWhereItShows(beam))
            return false;
    }
    return true;
}
static_assert(everyBeamHitsWhereItShows(), "every beam hits on a row it draws");

constexpr bool everyRow(bool (*rule)(const LevelRow &))
{
    for (const LevelRow &row : levels) {
        if (!rule(row))
            return false;
    }
    return true;
}

// The play frame wraps the scenery when its offset meets minus the scene
// width exactly; any other speed would leave a black column.
constexpr bool scrollMeetsTheSceneWidth(const LevelRow &row)
{
    return row.scrollSpeed > 0 && SceneWidth % row.scrollSpeed == 0;
}
static_assert(everyRow(scrollMeetsTheSceneWidth), "every scroll speed divides the scene width");

// Every level lasts about as long as the first.
constexpr bool waveStretchesWithTheScroll(const LevelRow &row)
{
    return row.waveFactor * levels[0].scrollSpeed == row.scrollSpeed;
}
static_assert(everyRow(waveStretchesWithTheScroll), "the wave stretches as much as the scroll speed grows");

// The health bar divides by the full health, and a level without enemies
// would end with its first frame.
constexpr bool startsWithHealthAndEnemies(const LevelRow &row) { return row.health > 0 && row.enemyCount > 0; }
static_assert(everyRow(startsWithHealthAndEnemies), "every level starts with health and enemies");

// Only the night level paints its own sky.
constexpr bool sceneryUnlessNight(const LevelRow &row)
{
    return (row.sceneryPicture == nullptr) == (&row == &levels[NightLevel - FirstLevel]);
}
static_assert(everyRow(sceneryUnlessNight), "the night level alone has no scenery");
}

const LevelRow &levelRow(int level) { return levels[level - FirstLevel]; }

const BeamStyle &beamStyle(Beam beam) { return beams[int(beam)]; }

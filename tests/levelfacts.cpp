// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Prints the level table, the scene, the tick, the screens' names, the menu's
// bands, the HUD and the credits' caption, the health bar, the hero's start and bobbing and the enemy
// kinds as JSON, so that the tests that drive the real program read the game's
// own facts instead of copying them.
#include "credits.h"
#include "enemykinds.h"
#include "healthbar.h"
#include "hero.h"
#include "hud.h"
#include "leveltable.h"
#include "menubands.h"
#include "scene.h"
#include "screen.h"
#include "tick.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <cstdio>

namespace {
// These names are part of the JSON that readers match on, so changing one changes the output
// format. A beam added to the enum needs a case here, otherwise it falls through to the empty
// string at the end.
QString beamName(Beam beam)
{
    switch (beam) {
    case Beam::Love:
        return QStringLiteral("love");
    case Beam::Lightning:
        return QStringLiteral("lightning");
    case Beam::Nightmare:
        return QStringLiteral("nightmare");
    case Beam::Daymare:
        return QStringLiteral("daymare");
    }
    return QString();
}

// Keeps a missing file name distinct from an empty one: a null pointer becomes JSON null, where
// converting it directly would give an empty string.
QJsonValue text(const char *value)
{
    return value ? QJsonValue(QString::fromLatin1(value)) : QJsonValue(QJsonValue::Null);
}

// Turns the line groups of a beam into one object each, pairing a colour with the rows drawn in
// it. The counts in the style bound both loops, so entries beyond them are not printed. A beam
// without line groups gives an empty array.
QJsonArray lineGroups(const BeamStyle &style)
{
    QJsonArray groups;
    for (int g = 0; g < style.lineGroupCount; ++g) {
        const BeamLineGroup &group = style.lineGroups[g];
        QJsonArray rows;
        for (int r = 0; r < group.rowCount; ++r)
            rows << group.rows[r];
        groups << QJsonObject { { QStringLiteral("rgba"),
                                    QJsonArray { group.red, group.green, group.blue, group.alpha } },
            { QStringLiteral("rows"), rows } };
    }
    return groups;
}

// Writes the same keys for both kinds of beam, so a reader must look at "kind" first: the picture
// numbers and the line gap are present even where the beam does not use them. The kind is not
// stored anywhere but follows from the style, where one line group or more means "lines". The hit
// row counts from the edge named here, not from the top of the scene.
QJsonObject beamFacts(Beam beam)
{
    const BeamStyle &style = beamStyle(beam);
    const BeamPicture &picture = style.picture;
    return {
        { QStringLiteral("name"), beamName(beam) },
        { QStringLiteral("kind"), style.lineGroupCount > 0 ? QStringLiteral("lines") : QStringLiteral("pictures") },
        { QStringLiteral("edge"), style.edge == BeamEdge::Bottom ? QStringLiteral("bottom") : QStringLiteral("top") },
        { QStringLiteral("lines"), lineGroups(style) },
        { QStringLiteral("lineGap"), LineBeamGap },
        { QStringLiteral("picture"),
            QJsonObject { { QStringLiteral("dx"), picture.dx }, { QStringLiteral("dy"), picture.dy },
                { QStringLiteral("width"), picture.width }, { QStringLiteral("height"), picture.height } } },
        { QStringLiteral("hitRow"), style.hitRow },
    };
}

// Flattens one row of the level table and nests its beam, so levels that share a beam each carry a
// full copy of its facts. The file names go through text because a level may lack one.
QJsonObject levelFacts(int level)
{
    const LevelRow &row = levelRow(level);
    return {
        { QStringLiteral("number"), level },
        { QStringLiteral("heroSpeed"), row.heroSpeed },
        { QStringLiteral("scrollSpeed"), row.scrollSpeed },
        { QStringLiteral("enemyCount"), row.enemyCount },
        { QStringLiteral("health"), row.health },
        { QStringLiteral("waveFactor"), row.waveFactor },
        { QStringLiteral("heroPicture"), text(row.heroPicture) },
        { QStringLiteral("beamPicture"), text(row.beamPicture) },
        { QStringLiteral("sceneryPicture"), text(row.sceneryPicture) },
        { QStringLiteral("musicFile"), text(row.musicFile) },
        { QStringLiteral("fireSoundFile"), text(row.fireSoundFile) },
        { QStringLiteral("beam"), beamFacts(row.beam) },
    };
}

// Each band with the level it starts and its columns.
QJsonObject menuFacts()
{
    QJsonArray bands;
    for (int band = 0; band < MenuBandCount; ++band) {
        // Bands count from zero and levels from FirstLevel, so band 2 starts level FirstLevel + 2.
        // Writing the level out spares the reader that sum.
        bands << QJsonObject {
            { QStringLiteral("level"), FirstLevel + band },
            { QStringLiteral("firstColumn"), menuBandFirstColumn(band) },
            { QStringLiteral("endColumn"), menuBandEndColumn(band) },
        };
    }
    QJsonArray borders;
    for (const int border : MenuPanelBorders)
        borders << border;
    return {
        { QStringLiteral("bands"), bands },
        { QStringLiteral("panelBorders"), borders },
        { QStringLiteral("pressRowLimit"), MenuPressRowLimit },
    };
}

// Gives position and size, not two corners. QRect(10, 20, 30, 40) becomes [10, 20, 30, 40], and
// its last column is 10 + 30 - 1 = 39.
QJsonArray rectFacts(const QRect &rect) { return QJsonArray { rect.x(), rect.y(), rect.width(), rect.height() }; }

// The colour is three channels in the order red, green, blue, without an alpha value. Both boxes
// use the layout of rectFacts.
QJsonObject hudFacts()
{
    return {
        { QStringLiteral("textColour"), QJsonArray { Hud::TextRed, Hud::TextGreen, Hud::TextBlue } },
        { QStringLiteral("scoreBox"), rectFacts(Hud::ScoreTextBox) },
        { QStringLiteral("goalBox"), rectFacts(Hud::GoalTextBox) },
    };
}

// Prints the constants behind the bar's colours, not finished colours for given health values, so
// a reader has to work out the fill itself. The outline colour has no alpha entry; the fill's
// alpha is a separate key.
QJsonObject healthBarFacts()
{
    const HealthBar::Colour &outline = HealthBar::OutlineColour;
    return {
        { QStringLiteral("outline"), rectFacts(HealthBar::Outline) },
        { QStringLiteral("outlineWidth"), HealthBar::OutlineWidth },
        { QStringLiteral("outlineColour"), QJsonArray { outline.red, outline.green, outline.blue } },
        { QStringLiteral("colourThreshold"), HealthBar::ColourThreshold },
        { QStringLiteral("lowerGreenFactor"), HealthBar::LowerGreenFactor },
        { QStringLiteral("upperRedFactor"), HealthBar::UpperRedFactor },
        { QStringLiteral("fullChannel"), HealthBar::FullChannel },
        { QStringLiteral("fillAlpha"), HealthBar::FillAlpha },
    };
}

// The start is a pair in the order column, row. The bobbing amplitude is kept apart because it is
// not part of the start position.
QJsonObject heroFacts()
{
    return {
        { QStringLiteral("start"), QJsonArray { HeroStartX, HeroStartY } },
        { QStringLiteral("bobAmplitude"), BobAmplitude },
    };
}

// Keeps the order of the Screens list, so a screen's index here is its index there.
QJsonArray screenNames()
{
    QJsonArray names;
    for (const Screen screen : Screens)
        names << QString::fromLatin1(screenName(screen));
    return names;
}

// Keeps the order of the kinds table, because the objects carry no number of their own and only
// their position tells which entry they came from.
QJsonArray enemyKindFacts()
{
    QJsonArray kinds;
    for (const EnemyKind &kind : enemyKinds)
        kinds << QJsonObject { { QStringLiteral("hitPoints"), kind.hitPoints }, { QStringLiteral("size"), kind.size } };
    return kinds;
}
}

// Needs no application object, since Qt's JSON and string classes work without one. The whole
// document is built in memory before anything is printed.
int main()
{
    QJsonArray levels;
    // FinalLevel is included. The array starts at index 0 while levels start at FirstLevel, so
    // readers should go by each entry's "number" and not by its index.
    for (int level = FirstLevel; level <= FinalLevel; ++level)
        levels << levelFacts(level);
    // QJsonObject keeps its keys sorted, so the printed order is alphabetical and does not follow
    // this list. The opening score printed here is the threshold itself, while the test fixture's
    // FinalLevelOpeningScore lies one ScorePerHitFrame above it.
    const QJsonObject facts {
        { QStringLiteral("scene"),
            QJsonObject { { QStringLiteral("width"), SceneWidth }, { QStringLiteral("height"), SceneHeight } } },
        { QStringLiteral("tickMilliseconds"), TickMilliseconds },
        { QStringLiteral("screens"), screenNames() },
        { QStringLiteral("menu"), menuFacts() },
        { QStringLiteral("hud"), hudFacts() },
        { QStringLiteral("credits"),
            QJsonObject { { QStringLiteral("finalScoreCaptionBox"), rectFacts(Credits::FinalScoreCaptionBox) } } },
        { QStringLiteral("healthBar"), healthBarFacts() },
        { QStringLiteral("hero"), heroFacts() },
        { QStringLiteral("enemyKinds"), enemyKindFacts() },
        { QStringLiteral("levels"), levels },
        { QStringLiteral("firstLevel"), FirstLevel },
        { QStringLiteral("finalLevel"), FinalLevel },
        { QStringLiteral("nightLevel"), NightLevel },
        // A night-level score above this opens the final level.
        { QStringLiteral("finalLevelOpeningScore"), FinalLevelScoreThreshold },
    };
    const QByteArray json = QJsonDocument(facts).toJson(QJsonDocument::Indented);
    // A short write gives exit code 1, so a caller can tell truncated JSON from a complete
    // document.
    return std::fwrite(json.constData(), 1, size_t(json.size()), stdout) == size_t(json.size()) ? 0 : 1;
}

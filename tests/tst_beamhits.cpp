// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "framescene.h"

#include <QtTest>
#include <map>

namespace {
const QColor Ground(20, 40, 60);
// Columns right of every enemy placed here, where only the beam differs from the ground.
constexpr int MeasureFrom = 900;
constexpr int MeasureTo = 1000;
// Below the goal text.
constexpr int MeasureBelow = 60;
constexpr int EnemySide = 32;
// A row hits an enemy from 2 rows above its top down to 4 rows above its bottom.
constexpr int HitWindowAbove = 2;
constexpr int HitWindowShortOfBottom = 4;

// Which row of the drawn beam is the one that hits.
enum class HitRow { LowestRow, YellowLine, MiddleRow };

// The rows the beam covers in the measured columns.
QVector<int> drawnBeamRows(const KnownScene &scene, const QImage &frame, int drawnOffset = 0)
{
    QVector<int> rows;
    for (int y = MeasureBelow; y < frame.height(); ++y) {
        for (int x = MeasureFrom; x <= MeasureTo; ++x) {
            if (frame.pixel(x, y) != scene.background(QPoint(x, y), drawnOffset)) {
                rows << y;
                break;
            }
        }
    }
    return rows;
}

bool contiguous(const QVector<int> &rows) { return !rows.isEmpty() && rows.last() - rows.first() + 1 == rows.size(); }

int hitRowOn(const QVector<int> &rows, const QImage &frame, HitRow rule)
{
    switch (rule) {
    case HitRow::LowestRow:
        return rows.last();
    case HitRow::MiddleRow:
        return rows.size() % 2 == 1 ? rows[rows.size() / 2] : -1;
    case HitRow::YellowLine: {
        int found = -1;
        for (const int y : rows) {
            if (frame.pixel(MeasureFrom, y) != qRgb(255, 255, 0))
                continue;
            if (found >= 0)
                return -1;
            found = y;
        }
        return found;
    }
    }
    return -1;
}
}
Q_DECLARE_METATYPE(HitRow)

class BeamHitsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void hitRowLiesOnTheDrawnBeam_data();
    void hitRowLiesOnTheDrawnBeam();
};

void BeamHitsTest::hitRowLiesOnTheDrawnBeam_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<HitRow>("rule");
    QTest::addColumn<int>("heroTop");
    const std::map<Beam, std::pair<HitRow, const char *>> rules = {
        { Beam::Love, { HitRow::LowestRow, "lowest row of the pictures" } },
        { Beam::Lightning, { HitRow::YellowLine, "yellow line" } },
        { Beam::Nightmare, { HitRow::MiddleRow, "middle line" } },
        { Beam::Daymare, { HitRow::MiddleRow, "middle line" } },
    };
    for (int level = FirstLevel; level <= FinalLevel; ++level) {
        const auto &[rule, where] = rules.at(levelRow(level).beam);
        for (const int heroTop : { 300, 123 })
            QTest::newRow(qPrintable(
                QStringLiteral("level %1, %2, hero at row %3").arg(level).arg(QLatin1String(where)).arg(heroTop)))
                << level << rule << heroTop;
    }
}

// The beam hits on one row of the beam the player sees. It is read off a
// fresh window's first frame, where the pen is one pixel wide and every line
// lies on its own row; then four enemies whose hit windows end on that row or
// one row beyond it, above and below, tell whether the hits use the same row.
void BeamHitsTest::hitRowLiesOnTheDrawnBeam()
{
    QFETCH(int, level);
    QFETCH(HitRow, rule);
    QFETCH(int, heroTop);
    MainWindow w;
    startLevel(w, level);
    KnownScene scene(w, Ground);
    w.heroDrawX = 100;
    w.heroDrawY = heroTop;
    w.firing = true;
    w.redraw();
    const QImage first = shownFrame(w);
    const QVector<int> rows = drawnBeamRows(scene, first);
    QVERIFY2(contiguous(rows), qPrintable(QStringLiteral("%1 beam rows").arg(rows.size())));
    const int hitRow = hitRowOn(rows, first, rule);
    QVERIFY2(hitRow >= 0, "the beam shows no such row");

    const int lowestAbove = hitRow - (EnemySide - HitWindowShortOfBottom);
    const int highestBelow = hitRow + HitWindowAbove;
    const QColor colour(200, 30, 30), hitColour(255, 90, 0);
    scene.setWave({
        scene.enemy(QPoint(500, lowestAbove), EnemySide, colour, hitColour),
        scene.enemy(QPoint(560, lowestAbove - 1), EnemySide, colour, hitColour),
        scene.enemy(QPoint(620, highestBelow), EnemySide, colour, hitColour),
        scene.enemy(QPoint(680, highestBelow + 1), EnemySide, colour, hitColour),
    });
    const int score = w.score;
    const int drawnOffset = w.sceneryOffset;
    w.redraw();
    QCOMPARE(w.enemies[0].hitPoints, 5);
    QCOMPARE(w.enemies[1].hitPoints, 10);
    QCOMPARE(w.enemies[2].hitPoints, 5);
    QCOMPARE(w.enemies[3].hitPoints, 10);
    QCOMPARE(w.score - score, 10);
    // Later frames draw the lines thicker; the hit row stays inside the beam.
    QVERIFY(drawnBeamRows(scene, shownFrame(w), drawnOffset).contains(hitRow));
}

QTEST_MAIN(BeamHitsTest)
#include "tst_beamhits.moc"

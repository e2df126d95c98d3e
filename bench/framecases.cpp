// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "framecases.h"

#include "gamerandom.h"
#include "hud.h"
#include "leveltable.h"
#include "mainwindow.h"
#include "ui_mainwindow.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontDatabase>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <utility>
#include <vector>

namespace {
constexpr int LabelWidth = 1028;
constexpr int LabelHeight = 658;
constexpr int ScoreFontPixelSize = 30;
const char FloorPicture[] = ":/prefix/Img/SorlaScenery.png";
const char ScoreFontFile[] = ":/prefix/Fonts/penwhirl.ttf";
// The floor's score grows as it would with one enemy under fire.
constexpr int ScorePerFrame = 5;
// A fixed wave, so that every run measures the same frames.
constexpr quint32 WaveSeed = 20260101;
// The hero waits near the left edge, so the beam crosses almost the whole scene.
constexpr int HeroColumn = 100;

const QString FloorName = QStringLiteral("floor");
const QString FloorWithoutLabelName = QStringLiteral("floor-nolabel");
const QString RedrawPrefix = QStringLiteral("redraw-");
const QString FinalRedrawPrefix = QStringLiteral("finalRedraw-");
const QString WindowPrefix = QStringLiteral("window-");

// The least a frame of this design costs: the two background copies, the two
// HUD texts and the hand-over to the label, which keeps a shallow copy so that
// the next frame's painting has to detach the buffer.
class FloorCase : public FrameCase {
public:
    explicit FloorCase(bool handToLabel)
        : picture(QString::fromLatin1(FloorPicture))
        , frame(SceneWidth, SceneHeight)
        , handToLabel(handToLabel)
    {
        const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(ScoreFontFile));
        font = QFont(QFontDatabase::applicationFontFamilies(id).value(0));
        font.setPixelSize(ScoreFontPixelSize);
        label.resize(LabelWidth, LabelHeight);
    }

    void paintFrame() override
    {
        QPainter painter(&frame);
        painter.setFont(font);
        painter.setPen(Hud::textColour());
        painter.drawPixmap(QRectF(offset, 0, SceneWidth, SceneHeight), picture, QRectF());
        painter.drawPixmap(QRectF(offset + SceneWidth, 0, SceneWidth, SceneHeight), picture, QRectF());
        painter.drawText(Hud::ScoreTextAt, QStringLiteral("score: %1").arg(frameCount * ScorePerFrame));
        painter.drawText(Hud::GoalTextAt, QStringLiteral("goal: %1").arg(-offset));
        painter.end();
        if (handToLabel)
            label.setPixmap(frame);
        // As fast as the fastest level, the final one.
        const int step = levelRow(FinalLevel).scrollSpeed;
        offset = offset - step <= -SceneWidth ? 0 : offset - step;
        ++frameCount;
    }

    QString scene() const override
    {
        return handToLabel ? QStringLiteral("two opaque pictures, two texts, setPixmap")
                           : QStringLiteral("the same without the label's copy");
    }

private:
    QPixmap picture;
    QPixmap frame;
    QFont font;
    QLabel label;
    bool handToLabel;
    int offset = 0;
    int frameCount = 0;
};

bool isVisible(const Enemy &enemy) { return enemy.x > -enemy.size && enemy.x < SceneWidth; }

// The window of one scene width that holds the most enemies is where the
// level is at its busiest; the wave is moved so that it fills the screen.
void bringBusiestStretchOnScreen(MainWindow &window)
{
    Enemy *const begin = window.enemies;
    Enemy *const end = begin + window.enemyCount;
    int bestStart = 0;
    long bestCount = -1;
    for (const Enemy *first = begin; first != end; ++first) {
        const long count = std::count_if(
            begin, end, [first](const Enemy &e) { return e.x >= first->x && e.x < first->x + SceneWidth; });
        if (count > bestCount) {
            bestCount = count;
            bestStart = first->x;
        }
    }
    int furthest = 0;
    for (Enemy *e = begin; e != end; ++e) {
        e->x -= bestStart;
        furthest = std::max(furthest, e->x + e->size);
    }
    window.goal = furthest;
}

// The beam rows lie within the hero's height, so centring the hero on the
// biggest enemy ahead of it keeps that enemy under fire.
void aimHeroAtBiggestEnemyAhead(MainWindow &window)
{
    window.heroX = HeroColumn;
    const Enemy *target = nullptr;
    for (int i = 0; i < window.enemyCount; ++i) {
        const Enemy &e = window.enemies[i];
        if (isVisible(e) && e.x > HeroColumn + window.heroWidth && (!target || e.size > target->size))
            target = &e;
    }
    if (target)
        window.heroY = target->y + target->size / 2 - window.heroHeight / 2;
    window.adjustKestraRelPosition();
}

// Which frame of a level a case paints.
enum class LevelFrame {
    Play,
    FlyOff,
    // A play frame and what the shown window's event loop does after it.
    PlayShown,
};

// A play or fly-off frame of the real window with the wave at its busiest and
// the beam on. Each frame starts from the same wave, so that the hits, the
// score and the health stay as they were and the level never ends.
class LevelCase : public FrameCase {
public:
    LevelCase(int level, LevelFrame frame)
        : level(level)
        , flyOff(frame == LevelFrame::FlyOff)
        , shown(frame == LevelFrame::PlayShown)
    {
        if (shown) {
            window.show();
            QCoreApplication::processEvents();
        }
        GameRandom::seed(WaveSeed);
        window.startGame(level);
        // The measurement calls the frames itself; the timers must not add any.
        window.redrawTimer.stop();
        window.bobTimer.stop();
        bringBusiestStretchOnScreen(window);
        aimHeroAtBiggestEnemyAhead(window);
        window.firing = true;
        // The fly-off follows a last play frame, which leaves the pen as the
        // health bar set it.
        if (flyOff) {
            window.redraw();
            window.stopPlay();
            window.finalTimer.stop();
        }
        wave.assign(window.enemies, window.enemies + window.enemyCount);
        goal = window.goal;
        health = window.health;
        heroX = window.heroX;
    }

    void paintFrame() override
    {
        std::copy(wave.begin(), wave.end(), window.enemies);
        window.goal = goal;
        window.health = health;
        window.score = 0;
        window.heroX = heroX;
        if (flyOff)
            window.finalRedraw();
        else
            window.redraw();
        // What the event loop does after the frame: whatever the frame posted
        // (the label's update request, and any layout request), so the label
        // is painted into the window's back buffer and flushed.
        if (shown)
            QCoreApplication::processEvents();
    }

    QString brokenPremise() const override
    {
        if (window.level != level || window.creditsShown)
            return QStringLiteral("the level did not stay on its screen");
        if (visibleEnemies() == 0)
            return QStringLiteral("no enemy on screen");
        if (!flyOff && window.score == 0)
            return QStringLiteral("the beam hit nothing");
        if (shown && !window.isVisible())
            return QStringLiteral("the window is not shown");
        return QString();
    }

    QString scene() const override
    {
        if (flyOff)
            return QStringLiteral("finalRedraw() level %1, frozen scene, hero, beam on").arg(level);
        const QString play
            = QStringLiteral("redraw() level %1, %2 enemies on screen, beam on").arg(level).arg(visibleEnemies());
        return shown ? play + QStringLiteral(", the window's repaint") : play;
    }

private:
    long visibleEnemies() const
    {
        return std::count_if(wave.begin(), wave.end(), [](const Enemy &e) { return e.alive && isVisible(e); });
    }

    MainWindow window;
    int level;
    bool flyOff;
    bool shown;
    std::vector<Enemy> wave;
    int goal = 0;
    int health = 0;
    int heroX = 0;
};
}

QStringList frameCaseNames()
{
    QStringList names { FloorName, FloorWithoutLabelName };
    for (const QString &prefix : { RedrawPrefix, FinalRedrawPrefix, WindowPrefix }) {
        for (int level = FirstLevel; level <= FinalLevel; ++level)
            names << prefix + QString::number(level);
    }
    return names;
}

std::unique_ptr<FrameCase> makeFrameCase(const QString &name)
{
    if (name == FloorName || name == FloorWithoutLabelName)
        return std::make_unique<FloorCase>(name == FloorName);
    const std::pair<QString, LevelFrame> frameOfPrefix[] = {
        { RedrawPrefix, LevelFrame::Play },
        { FinalRedrawPrefix, LevelFrame::FlyOff },
        { WindowPrefix, LevelFrame::PlayShown },
    };
    for (const auto &[prefix, frame] : frameOfPrefix) {
        if (!name.startsWith(prefix))
            continue;
        bool ok = false;
        const int level = name.mid(prefix.size()).toInt(&ok);
        if (ok && level >= FirstLevel && level <= FinalLevel)
            return std::make_unique<LevelCase>(level, frame);
    }
    return nullptr;
}

// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "containerstrings.h"
#include "enemypass.h"
#include "leveltable.h"
#include "mainwindow.h"
#include "soundprobe.h"

#include <QByteArray>
#include <QColor>
#include <QStringList>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

// The lowest score a night level can end with that opens the final level.
constexpr int FinalLevelOpeningScore = FinalLevelScoreThreshold + ScorePerHitFrame;

// How long a test waits at most for something the event loop brings about:
// only a hang takes that long, on any machine and under any load.
constexpr int HangMilliseconds = 60000;

// Ends the test program when one row of a test function runs longer than its
// limit, as QtTest's own watchdog does for a whole function: that one times
// all the rows of a table together, so that a long table on a busy machine
// meets it without a hang.
class RowWatchdog {
public:
    explicit RowWatchdog(std::chrono::milliseconds limit);
    ~RowWatchdog();
    RowWatchdog(const RowWatchdog &) = delete;
    RowWatchdog &operator=(const RowWatchdog &) = delete;
    // Call from the test's init() and cleanup().
    void rowStarted();
    void rowFinished();

private:
    void watch();

    const std::chrono::milliseconds limit;
    std::mutex mutex;
    std::condition_variable changed;
    bool rowRunning = false;
    bool ending = false;
    unsigned rowNumber = 0;
    QByteArray rowName;
    std::thread watcher;
};

// Hears every sound request of the game while it is alive.
class RecordingProbe : public SoundProbe {
public:
    RecordingProbe() { SoundProbe::install(this); }
    ~RecordingProbe() override { SoundProbe::install(nullptr); }
    void effectPlayed(const QString &fileName) override { events << QStringLiteral("effect ") + baseName(fileName); }
    void musicSourceSet(const QString &fileName) override { events << QStringLiteral("music ") + baseName(fileName); }
    void musicStopped() override { events << QStringLiteral("stop"); }
    void musicPlayed() override { events << QStringLiteral("play"); }
    int count(const QString &event) const { return events.count(event); }
    static QString baseName(const QString &fileName);

    QStringList events;
};

// The rules of the game state that hold after every frame; an empty result
// means they all hold, otherwise it names the first one broken.
QString brokenInvariant(const MainWindow &window);

// Starts any level; the final one is reached only by chaining, so it is started that way.
void startLevel(MainWindow &window, int level);

// Moves the wave as one so that its first enemy enters with the next frame:
// frame checks then see enemies at once instead of after the wave's approach.
void bringWaveIn(MainWindow &window);

// Ends play with the next frame and runs the fly-off to its end; returns the
// number of fly-off frames.
int flyOff(MainWindow &window);

// Runs one tick by hand: every active game timer's slot once, in a
// fixed order (moves, bobbing, then the frame).
void tick(MainWindow &window);

void pressKey(MainWindow &window, int key, bool autoRepeat = false);
void releaseKey(MainWindow &window, int key, bool autoRepeat = false);
void pressOnLabel(MainWindow &window, QPoint at, Qt::MouseButton button = Qt::LeftButton);

// The label's current picture, in scene coordinates.
QImage shownFrame(const MainWindow &window);

// Where two images first differ inside an area, for a readable failure; empty when they agree.
QString firstDifference(const QImage &actual, const QImage &expected, const QRect &area);

// A player that keeps to the left edge, where the beam is longest, steers with
// the arrow keys onto the row of the nearest enemy and holds the fire key; or
// one that only watches.
class ScriptedPlayer {
public:
    enum Style { Aiming, Idle };
    ScriptedPlayer(MainWindow &window, Style style);
    // Presses and releases keys for the coming period.
    void act();

private:
    void steerTowards(int wantedHeroY);
    void hold(int key, bool down);

    MainWindow &window;
    Style style;
    bool upHeld = false;
    bool downHeld = false;
    bool leftHeld = false;
    bool fireHeld = false;
};

// The hero's drawn edge, in scene coordinates, that the beam of the window's
// level is measured from.
int beamEdgeOf(const MainWindow &window);
// The row, in scene coordinates, on which the beam hits for the window's level.
int beamLineOf(const MainWindow &window);

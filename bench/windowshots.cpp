// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Shows the game's window on one screen, set up the same way on every run, for
// a screenshot taken from the X server (bench/windowshots.py), until it is closed.
// Usage: aerolume_bench_windowshots menu|play|credits
#include "gamefixture.h"
#include "gamerandom.h"
#include "highdensity.h"
#include "mainwindow.h"
#include "openglprobe.h"

#include <QApplication>
#include <cstdio>

namespace {
constexpr quint32 WaveSeed = 20260101;
constexpr int PlayLevel = 2;
constexpr int PlayFrames = 120;

// Play frames by hand, enemies on screen and the beam on, then the timers stopped so that the
// screen keeps the last one.
void playFrames(MainWindow &window)
{
    GameRandom::seed(WaveSeed);
    window.startGame(PlayLevel);
    bringWaveIn(window);
    window.firing = true;
    for (int i = 0; i < PlayFrames; ++i) {
        window.adjustKestraRelPosition();
        window.redraw();
    }
    window.redrawTimer.stop();
    window.bobTimer.stop();
}

// Health used up in the next frame; the fly-off runs by hand to the credits.
void playToTheCredits(MainWindow &window)
{
    playFrames(window);
    window.health = 0;
    window.redraw();
    while (window.finalTimer.isActive())
        window.finalRedraw();
}
}

int main(int argc, char *argv[])
{
    scaleForHighDensityScreens();
    skipUnusedOpenGl();
    QApplication app(argc, argv);
    const QString screen = QCoreApplication::arguments().value(1);
    MainWindow window;
    if (screen == QLatin1String("play")) {
        playFrames(window);
    } else if (screen == QLatin1String("credits")) {
        playToTheCredits(window);
    } else if (screen != QLatin1String("menu")) {
        std::fprintf(stderr, "usage: %s menu|play|credits\n", argv[0]);
        return 2;
    }
    window.show();
    return app.exec();
}

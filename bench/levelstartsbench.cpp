// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Memory over many level starts: the first level starts from the menu, every
// further one the way a finished level chains to the next, levels 1 to 4 in
// turn, each played for a while with the beam on.
// Usage: aerolume_bench_levelstarts [STARTS [FRAMES_PER_LEVEL]]
#include "gamerandom.h"
#include "leveltable.h"
#include "mainwindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>

namespace {
constexpr int DefaultStarts = 100;
constexpr int DefaultFramesPerLevel = 50;
constexpr quint32 WaveSeed = 20260101;
// Long enough for the music player's asynchronous state changes to arrive.
constexpr int SettleMilliseconds = 20;

long statusKilobytes(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

void settle()
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < SettleMilliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, SettleMilliseconds);
}

void play(MainWindow &window, int frames)
{
    window.firing = true;
    for (int i = 0; i < frames; ++i) {
        window.adjustKestraRelPosition();
        window.redraw();
    }
    settle();
}

void report(int starts, const char *when)
{
    std::printf("after %3d level starts (%s): VmRSS %ld kB  VmHWM %ld kB\n", starts, when, statusKilobytes("VmRSS:"),
        statusKilobytes("VmHWM:"));
    std::fflush(stdout);
}
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const int starts = arguments.value(1, QString::number(DefaultStarts)).toInt();
    const int framesPerLevel = arguments.value(2, QString::number(DefaultFramesPerLevel)).toInt();
    if (starts < 1 || framesPerLevel < 0) {
        std::fprintf(stderr, "usage: %s [STARTS >= 1 [FRAMES_PER_LEVEL >= 0]]\n", argv[0]);
        return 2;
    }

    MainWindow window;
    window.show();
    settle();
    report(0, "menu");
    GameRandom::seed(WaveSeed);
    for (int start = 1; start <= starts; ++start) {
        // The timers are driven by hand; the chained start is the fly-off's own path.
        window.levelChaining = start > 1;
        window.startGame(FirstLevel + (start - 1) % LevelCount);
        window.redrawTimer.stop();
        window.bobTimer.stop();
        play(window, framesPerLevel);
        if (start <= 2 * LevelCount || start == starts || start % 25 == 0)
            report(start, start == 1 ? "first" : "chained");
    }
    return 0;
}

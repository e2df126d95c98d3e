// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Frame pacing of the real window in a real X session: the game's own event
// loop and timers run a level with the beam on, and a slot connected to the
// play timer after the game's own records when each play frame is done.
// Usage: aerolume_bench_pacing [LEVEL [FRAMES]]   (under X, see pacing.sh)
//        aerolume_bench_pacing bare [FRAMES]
// "bare" runs a lone timer of the same kind and tick: what the machine itself
// allows, for comparison.
#include "gamerandom.h"
#include "highdensity.h"
#include "leveltable.h"
#include "mainwindow.h"
#include "openglprobe.h"
#include "tick.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <numeric>
#include <sys/resource.h>
#include <vector>

namespace {
// The busiest level.
constexpr int DefaultLevel = FinalLevel;
constexpr int DefaultFrames = 500;
constexpr double ToleranceMilliseconds = 2.0;
constexpr double P99 = 0.99;
constexpr double NanosecondsPerMillisecond = 1e6;
constexpr quint32 WaveSeed = 20260101;
// The hero sits where most of the wave passes under the beam, so that hits and
// vanishing enemies are part of the frames measured.
constexpr int HeroRow = 300;

double cpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval &t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

QByteArray statusLine(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return QByteArray();
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed();
    }
    return QByteArray();
}

struct Stats {
    double mean;
    double p99;
    double worst;
    double best;
    int outside;
};

Stats statsOf(std::vector<double> intervals)
{
    std::sort(intervals.begin(), intervals.end());
    const double sum = std::accumulate(intervals.begin(), intervals.end(), 0.0);
    const auto p99Index = std::min(intervals.size() - 1, size_t(P99 * double(intervals.size())));
    const auto outside = std::count_if(intervals.begin(), intervals.end(),
        [](double ms) { return std::abs(ms - TickMilliseconds) > ToleranceMilliseconds; });
    return { sum / double(intervals.size()), intervals[p99Index], intervals.back(), intervals.front(), int(outside) };
}

// One timestamp per finished play frame, until it has as many as asked for.
class FrameClock : public QObject {
public:
    FrameClock(QTimer &frameTimer, int frames)
        : frames(frames)
    {
        stamps.reserve(size_t(frames));
        connect(&frameTimer, &QTimer::timeout, this, &FrameClock::frameDone);
        clock.start();
    }

    std::vector<double> intervals() const
    {
        std::vector<double> result;
        for (size_t i = 1; i < stamps.size(); ++i)
            result.push_back(double(stamps[i] - stamps[i - 1]) / NanosecondsPerMillisecond);
        return result;
    }

    double cpuPerWallSecond() const
    {
        return (cpuAtLast - cpuAtFirst) / (double(stamps.back() - stamps.front()) / 1e9);
    }

private:
    void frameDone()
    {
        stamps.push_back(clock.nsecsElapsed());
        if (stamps.size() == 1)
            cpuAtFirst = cpuSeconds();
        if (int(stamps.size()) == frames) {
            cpuAtLast = cpuSeconds();
            QCoreApplication::quit();
        }
    }

    int frames;
    QElapsedTimer clock;
    std::vector<qint64> stamps;
    double cpuAtFirst = 0.0;
    double cpuAtLast = 0.0;
};

void printPacing(const FrameClock &frameClock)
{
    const std::vector<double> intervals = frameClock.intervals();
    const Stats stats = statsOf(intervals);
    std::printf("interval ms: mean %.3f  p99 %.3f  worst %.3f  best %.3f  outside %d+-%g: %d of %zu\n", stats.mean,
        stats.p99, stats.worst, stats.best, TickMilliseconds, ToleranceMilliseconds, stats.outside, intervals.size());
    std::printf("cpu: %.1f %% of one core over the frames measured\n", 100.0 * frameClock.cpuPerWallSecond());
    std::printf("VmHWM %s  VmRSS %s\n", statusLine("VmHWM:").constData(), statusLine("VmRSS:").constData());
}

int runBareTimer(QApplication &app, int frames)
{
    QTimer timer;
    timer.setInterval(TickMilliseconds);
    timer.setTimerType(Qt::PreciseTimer);
    FrameClock frameClock(timer, frames);
    timer.start();
    app.exec();
    std::printf("bare %d ms timer, %d ticks, platform %s\n", TickMilliseconds, frames,
        qPrintable(QGuiApplication::platformName()));
    printPacing(frameClock);
    return 0;
}

int runLevel(QApplication &app, int level, int frames)
{
    MainWindow window;
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::fprintf(stderr, "the window was never exposed\n");
        return 1;
    }
    FrameClock frameClock(window.redrawTimer, frames);
    GameRandom::seed(WaveSeed);
    window.startGame(level);
    window.heroY = HeroRow;
    window.firing = true;
    app.exec();

    const bool stillPlaying = window.redrawTimer.isActive() && window.level == level;
    std::printf("level %d, %d play frames, platform %s%s\n", level, frames, qPrintable(QGuiApplication::platformName()),
        stillPlaying ? "" : " (PLAY STOPPED EARLY)");
    printPacing(frameClock);
    return stillPlaying ? 0 : 1;
}
}

int main(int argc, char *argv[])
{
    scaleForHighDensityScreens();
    skipUnusedOpenGl();
    QApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const bool bare = arguments.value(1) == QLatin1String("bare");
    const int level = bare ? 0 : arguments.value(1, QString::number(DefaultLevel)).toInt();
    const int frames = arguments.value(2, QString::number(DefaultFrames)).toInt();
    if ((!bare && (level < FirstLevel || level > FinalLevel)) || frames < 2) {
        std::fprintf(stderr, "usage: %s [LEVEL 1-4 | bare [FRAMES >= 2]]\n", argv[0]);
        return 2;
    }
    return bare ? runBareTimer(app, frames) : runLevel(app, level, frames);
}

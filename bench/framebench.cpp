// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Wall time per frame of the floor of the design and of every level's play and
// fly-off frame: QBENCHMARK for each case alone (per 250 frames), then all of
// them side by side against the floor. "--frames CASE N" paints N frames of one
// case and nothing else, for callgrind (see callgrind-frames.sh).
#include "framecases.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QtTest>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {
// Ten seconds of play per measurement: long enough that the label's copy of
// each frame is detached by the next one, as it is in the game.
constexpr int FramesPerMeasurement = 250;
constexpr int SideBySideRounds = 15;
constexpr int FramesPerTurn = 50;
// The first frames load glyphs and warm the caches.
constexpr int WarmUpFrames = 25;
constexpr double NanosecondsPerMillisecond = 1e6;

void warmUp(FrameCase &frameCase)
{
    for (int i = 0; i < WarmUpFrames; ++i)
        frameCase.paintFrame();
}

// Out of line under its own name, so that callgrind can count just this.
Q_NEVER_INLINE void measuredFrames(FrameCase &frameCase, int count)
{
    for (int i = 0; i < count; ++i)
        frameCase.paintFrame();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

int paintFramesOnly(const QString &name, int count)
{
    const auto frameCase = makeFrameCase(name);
    if (!frameCase) {
        std::fprintf(stderr, "unknown case %s; cases: %s\n", qPrintable(name),
            qPrintable(frameCaseNames().join(QLatin1Char(' '))));
        return 2;
    }
    warmUp(*frameCase);
    measuredFrames(*frameCase, count);
    const QString broken = frameCase->brokenPremise();
    if (!broken.isEmpty()) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(name), qPrintable(broken));
        return 1;
    }
    std::printf("%s: %d frames; %s\n", qPrintable(name), count, qPrintable(frameCase->scene()));
    return 0;
}
}

class FrameBench : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void frame_data();
    void frame();
    void sideBySide();
};

void FrameBench::frame_data()
{
    QTest::addColumn<QString>("name");
    for (const QString &name : frameCaseNames())
        QTest::newRow(qPrintable(name)) << name;
}

void FrameBench::frame()
{
    QFETCH(QString, name);
    const auto frameCase = makeFrameCase(name);
    warmUp(*frameCase);
    QVERIFY2(frameCase->brokenPremise().isEmpty(), qPrintable(frameCase->brokenPremise()));
    QBENCHMARK { measuredFrames(*frameCase, FramesPerMeasurement); }
    QVERIFY2(frameCase->brokenPremise().isEmpty(), qPrintable(frameCase->brokenPremise()));
}

// The machine's speed drifts from second to second while others use it, so the
// cases take turns, and each turn's times are set against that turn's floor,
// which is the first case.
void FrameBench::sideBySide()
{
    const QStringList names = frameCaseNames();
    std::vector<std::unique_ptr<FrameCase>> cases;
    for (const QString &name : names) {
        cases.push_back(makeFrameCase(name));
        warmUp(*cases.back());
    }
    std::vector<std::vector<double>> msPerFrame(cases.size());
    std::vector<std::vector<double>> ratios(cases.size());
    for (int round = 0; round < SideBySideRounds; ++round) {
        std::vector<double> times;
        for (const auto &frameCase : cases) {
            QElapsedTimer clock;
            clock.start();
            measuredFrames(*frameCase, FramesPerTurn);
            times.push_back(double(clock.nsecsElapsed()) / NanosecondsPerMillisecond / FramesPerTurn);
        }
        for (size_t i = 0; i < cases.size(); ++i) {
            msPerFrame[i].push_back(times[i]);
            ratios[i].push_back(times[i] / times[0]);
        }
    }
    std::printf("\n%-15s %9s %9s %8s  %s\n", "case", "ms/frame", "best ms", "x floor", "frames");
    for (size_t i = 0; i < cases.size(); ++i) {
        QVERIFY2(cases[i]->brokenPremise().isEmpty(), qPrintable(cases[i]->brokenPremise()));
        std::printf("%-15s %9.3f %9.3f %8.2f  %s\n", qPrintable(names[int(i)]), median(msPerFrame[i]),
            *std::min_element(msPerFrame[i].begin(), msPerFrame[i].end()), median(ratios[i]),
            qPrintable(cases[i]->scene()));
    }
    std::printf("medians of %d turns of %d frames each; x floor is the median of each turn's ratio\n\n",
        SideBySideRounds, FramesPerTurn);
    std::fflush(stdout);
}

int main(int argc, char *argv[])
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.value(1) == QLatin1String("--frames"))
        return paintFramesOnly(arguments.value(2), arguments.value(3).toInt());
    FrameBench bench;
    return QTest::qExec(&bench, argc, argv);
}

#include "framebench.moc"

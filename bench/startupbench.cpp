// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Start-up to the first frame on screen, started the way the game's main()
// starts, for the game's window, for a plain window with a label, and for a
// plain window laid out as the game's whose label shows a picture.
// Usage: aerolume_bench_startup game|plain|plain-picture|phonon [START_EPOCH_SECONDS]
//   START_EPOCH_SECONDS  the launching shell's $EPOCHREALTIME, so that the time
//                        before main() (loading the libraries) is counted too
// "phonon" times the music objects alone: the first creation loads the back end.
#include "highdensity.h"
#include "mainwindow.h"
#include "openglprobe.h"
#include "ui_mainwindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QLabel>
#include <QMainWindow>
#include <cstdio>
#include <ctime>
#include <memory>
#include <phonon/AudioOutput>
#include <phonon/MediaObject>

namespace {
constexpr int WindowWidth = 1050;
constexpr int WindowHeight = 680;
constexpr int LabelWidth = 1028;
constexpr int LabelHeight = 658;
constexpr int FormSpacing = 6;
constexpr int FormMargin = 11;
const char PlainPicture[] = ":/prefix/Img/Credits.png";

double epochSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

double millisecondsSince(double epoch) { return (epochSeconds() - epoch) * 1e3; }

// Stops the program once the watched label has painted its first frame and
// that paint has been flushed to the screen.
class FirstPaintWatch : public QObject {
public:
    FirstPaintWatch(QWidget *label, double startEpoch)
        : startEpoch(startEpoch)
    {
        label->installEventFilter(this);
    }

    double shownAfterMs = 0.0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Posted before anything the paint itself posts, so that work the
        // game leaves for after its first picture is not counted.
        if (event->type() == QEvent::Paint && !paintSeen) {
            paintSeen = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    shownAfterMs = millisecondsSince(startEpoch);
                    QCoreApplication::quit();
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    double startEpoch;
    bool paintSeen = false;
};

std::unique_ptr<QMainWindow> plainWindow()
{
    auto window = std::make_unique<QMainWindow>();
    window->setFixedSize(WindowWidth, WindowHeight);
    auto *label = new QLabel(window.get());
    label->setFixedSize(LabelWidth, LabelHeight);
    window->setCentralWidget(label);
    return window;
}

// A window laid out as the game's form, its label showing one picture of the
// scene's size decoded from a PNG file (the credits), as any program that shows a picture.
std::unique_ptr<QMainWindow> plainWindowWithPicture()
{
    auto window = std::make_unique<QMainWindow>();
    window->setFixedSize(WindowWidth, WindowHeight);
    auto *central = new QWidget(window.get());
    auto *grid = new QGridLayout(central);
    grid->setSpacing(FormSpacing);
    grid->setContentsMargins(FormMargin, FormMargin, FormMargin, FormMargin);
    auto *label = new QLabel(central);
    label->setPixmap(QPixmap(QString::fromLatin1(PlainPicture)));
    grid->addWidget(label, 0, 0);
    window->setCentralWidget(central);
    return window;
}

int timeMusicObjects(double startEpoch)
{
    QElapsedTimer clock;
    for (const char *round : { "first", "second" }) {
        clock.start();
        auto *media = new Phonon::MediaObject;
        auto *output = new Phonon::AudioOutput(Phonon::MusicCategory);
        Phonon::createPath(media, output);
        std::printf("phonon %s MediaObject + AudioOutput + path: %.1f ms\n", round, double(clock.nsecsElapsed()) / 1e6);
        delete media;
        delete output;
    }
    std::printf("phonon process start to done: %.1f ms\n", millisecondsSince(startEpoch));
    return 0;
}
}

int main(int argc, char *argv[])
{
    const double mainEpoch = epochSeconds();
    scaleForHighDensityScreens();
    skipUnusedOpenGl();
    QApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const QString mode = arguments.value(1);
    bool haveStart = false;
    const double given = arguments.value(2).toDouble(&haveStart);
    const double startEpoch = haveStart ? given : mainEpoch;
    const double appReadyMs = millisecondsSince(startEpoch);

    if (mode == QLatin1String("phonon"))
        return timeMusicObjects(startEpoch);
    std::unique_ptr<QMainWindow> window;
    QWidget *label = nullptr;
    if (mode == QLatin1String("game")) {
        auto game = std::make_unique<MainWindow>();
        label = game->ui->label;
        window = std::move(game);
    } else if (mode == QLatin1String("plain")) {
        window = plainWindow();
        label = window->centralWidget();
    } else if (mode == QLatin1String("plain-picture")) {
        window = plainWindowWithPicture();
        label = window->centralWidget()->findChild<QLabel *>();
    } else {
        std::fprintf(stderr, "usage: %s game|plain|plain-picture|phonon [START_EPOCH_SECONDS]\n", argv[0]);
        return 2;
    }
    const double constructedMs = millisecondsSince(startEpoch);
    FirstPaintWatch watch(label, startEpoch);
    window->show();
    app.exec();
    std::printf("%s: main %.1f  app %.1f  window %.1f  first frame %.1f ms after process start\n", qPrintable(mode),
        (mainEpoch - startEpoch) * 1e3, appReadyMs, constructedMs, watch.shownAfterMs);
    return 0;
}

// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Leaks on purpose, so that the sanitizer run shows that its suppressions
// leave a leak in the game's own code reported: the leak happens in a slot
// that a timer calls from the event loop, as every frame of the game is
// drawn, in code built with the game's flags, and the program then leaves
// through the same exit path as the game. Its window shows first, as the
// game's does, so that the platform wakes what leaks in the libraries below
// (on X, the session bus).
#include "scene.h"

#include <QApplication>
#include <QImage>
#include <QTimer>
#include <QWidget>

namespace {
struct PlantedFrame {
    QImage picture { SceneWidth, SceneHeight, QImage::Format_RGB32 };
};

// Holds the frame only until the slot returns; volatile, so that the
// compiler keeps the allocation and drops the pointer as written.
PlantedFrame *volatile lastFrame = nullptr;

Q_NEVER_INLINE void leakOneFrame()
{
    lastFrame = new PlantedFrame;
    lastFrame = nullptr;
}
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.show();
    QTimer::singleShot(0, &app, [&app] {
        leakOneFrame();
        app.quit();
    });
    return app.exec();
}

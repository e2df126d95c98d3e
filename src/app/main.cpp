// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "highdensity.h"
#include "mainwindow.h"
#include "openglprobe.h"
#include "termination.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    scaleForHighDensityScreens();
    skipUnusedOpenGl();
    QApplication app(argc, argv);
    // Lets Wayland desktops match the window to its desktop entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.aerolume.Aerolume"));
    quitOnTerminationRequest(app);
    int result = 0;
    {
        MainWindow window;
        window.show();
        result = app.exec();
    }
    return result;
}

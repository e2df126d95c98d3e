// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "effectplayer.h"
#include "highdensity.h"
#include "mainwindow.h"
#include "openglprobe.h"
#include "termination.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    scaleForHighDensityScreens();
    skipUnusedOpenGl();
    int result = 0;
    {
        QApplication app(argc, argv);
        // Lets Wayland desktops match the window to its desktop entry and icon.
        QGuiApplication::setDesktopFileName(QString::fromLatin1(DesktopIdentity::ApplicationId));
        // The name the music player gives the desktop's volume mixer.
        QCoreApplication::setApplicationName(QString::fromLatin1(DesktopIdentity::ApplicationName));
        result = runHearingTerminationRequests(app, [] {
            MainWindow window;
            window.show();
            return QApplication::exec();
        });
    }
    return endAsRequested(result);
}

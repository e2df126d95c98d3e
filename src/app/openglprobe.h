// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>

// Where a user names the OpenGL integration of Qt's X11 and Wayland platforms.
constexpr const char *OpenGlIntegrationVariables[]
    = { "QT_XCB_GL_INTEGRATION", "QT_WAYLAND_CLIENT_BUFFER_INTEGRATION" };

inline bool userChoseOpenGlIntegration()
{
    for (const char *variable : OpenGlIntegrationVariables) {
        if (qEnvironmentVariableIsSet(variable))
            return true;
    }
    return false;
}

// The game paints only with QPainter into pixmaps and never draws with OpenGL,
// yet Qt's X11 and Wayland platforms load OpenGL for a widget window that may
// hold OpenGL children: the GL driver and, with Mesa's software renderer,
// LLVM, some 50 MB mapped and tens of milliseconds before the first picture.
// Pure raster windows leave that out, with the same pixels. A user who names
// an integration (any value, an empty one too, which asks for Qt's own probe)
// gets Qt's default. Must run before the first window is made.
inline void skipUnusedOpenGl()
{
    if (!userChoseOpenGlIntegration())
        QApplication::setAttribute(Qt::AA_ForceRasterWidgets);
}

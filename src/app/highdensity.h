// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>

// Keeps the window at its size in logical pixels on high-density screens. Qt 5
// scales so when asked, before the application is made; Qt 6 always does.
inline void scaleForHighDensityScreens()
{
#if QT_VERSION_MAJOR < 6
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
#endif
}

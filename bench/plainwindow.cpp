// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A plain Qt program of the game's window size: a QMainWindow whose central
// widget holds a label of the scene's size in a grid, as the game's form, and
// nothing of the game, linking Qt Widgets alone. It starts as any Qt program
// does (Qt's own OpenGL probe included) and stays open until it is closed:
// what the game's start-up, memory and idle screens are held against.
#include "highdensity.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QMainWindow>

namespace {
constexpr int WindowWidth = 1050;
constexpr int WindowHeight = 680;
constexpr int LabelWidth = 1024;
constexpr int LabelHeight = 640;
constexpr int FormSpacing = 6;
constexpr int FormMargin = 11;
}

int main(int argc, char *argv[])
{
    scaleForHighDensityScreens();
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Plain window"));
    window.setFixedSize(WindowWidth, WindowHeight);
    auto *central = new QWidget(&window);
    auto *grid = new QGridLayout(central);
    grid->setSpacing(FormSpacing);
    grid->setContentsMargins(FormMargin, FormMargin, FormMargin, FormMargin);
    auto *label = new QLabel(central);
    label->setMinimumSize(LabelWidth, LabelHeight);
    grid->addWidget(label, 0, 0);
    window.setCentralWidget(central);
    window.show();
    return app.exec();
}

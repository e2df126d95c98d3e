// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A plain window of the game's size with a label, started as the game's main()
// starts, that stays open until it is closed: what an idle screen of the game
// is held against.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>

namespace {
constexpr int WindowWidth = 1050;
constexpr int WindowHeight = 680;
constexpr int LabelWidth = 1028;
constexpr int LabelHeight = 658;
}

int main(int argc, char *argv[])
{
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Plain window"));
    window.setFixedSize(WindowWidth, WindowHeight);
    auto *label = new QLabel(&window);
    label->setFixedSize(LabelWidth, LabelHeight);
    window.setCentralWidget(label);
    window.show();
    return app.exec();
}

// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow.h"
#include "ui_mainwindow.h"

void MainWindow::showMenu()
{
    delete frameBuffer;
    frameBuffer = new QPixmap(sceneWidth, sceneHeight);
    painter.begin(frameBuffer);
    {
        // Kept under its given name but stored as raw pixels (PPM, which Qt
        // tells by its content), read in a fraction of a millisecond where a
        // PNG of the size takes ten or more to inflate and unfilter: the menu
        // is the first picture the player waits for.
        const QPixmap menuPicture(QStringLiteral(":/prefix/Img/ManeMenu.png"));
        // The empty source rectangle selects the whole picture, which is stretched to fill the
        // scene.
        painter.drawPixmap(QRectF(0, 0, sceneWidth, sceneHeight), menuPicture, QRectF());
    }
    // The painter is a member used again later; left active, its next begin would fail.
    painter.end();
    ui->label->setPixmap(*frameBuffer);
    creditsShown = false;
    level = 0;
}

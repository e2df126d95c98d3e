// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "credits.h"
#include "mainwindow.h"

// Written in the painter's current pen: a beam fired in the last frame lends
// the texts its last colour.
void MainWindow::showCredits()
{
    creditsShown = true;
    {
        const QPixmap credits(QStringLiteral(":/prefix/Img/Credits.png"));
        painter.drawPixmap(0, 0, sceneWidth, sceneHeight, credits);
    }
    painter.drawText(Credits::FinalScoreCaptionAt, QStringLiteral("final score"));
    painter.drawText(Credits::FinalScoreAt, QStringLiteral("%1").arg(score));
}

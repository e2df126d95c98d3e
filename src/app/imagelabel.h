// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

// The picture the player sees. A press picks a level by the third of the
// picture it lands in; the window decides what that means on each screen.
class ImageLabel : public QLabel {
    Q_OBJECT

public:
    explicit ImageLabel(QWidget *parent);

Q_SIGNALS:
    void pressed(int level);

protected:
    void mousePressEvent(QMouseEvent *event) override;
};

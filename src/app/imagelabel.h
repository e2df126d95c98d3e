// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

// The picture the player sees. A press picks a level by the third of the
// picture it lands in; the window decides what that means on each screen.
// The label paints every one of its pixels itself, the window's background
// around the picture included, so that the window need not fill its
// background under a picture that covers it anyway. Its size is fixed to the
// one the window's layout gives it, so that a new picture asks for no layout.
class ImageLabel : public QLabel {
    Q_OBJECT

public:
    explicit ImageLabel(QWidget *parent);

Q_SIGNALS:
    void pressed(int level);
    // Once, when the label has painted for the first time.
    void firstPainted();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QRect pictureRect() const;
    void paintWindowBackgroundAroundPicture();

    bool paintedBefore = false;
};

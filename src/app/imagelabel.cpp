// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "imagelabel.h"

#include "leveltable.h"
#include "menubands.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QRegion>
#include <QStyle>

namespace {
static_assert(MenuBandCount == NightLevel - FirstLevel + 1, "one band for each level the menu offers");

int levelOfBandAt(int column)
{
    int level = FirstLevel;
    for (const int bandStart : MenuBandStarts) {
        if (column >= bandStart)
            ++level;
    }
    return level;
}
}

ImageLabel::ImageLabel(QWidget *parent)
    : QLabel(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(this, SIGNAL(pressed(int)), parent->parent(), SLOT(startGame(int)));
}

void ImageLabel::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->pos();
    if (at.y() <= 0 || at.y() >= MenuPressRowLimit || at.x() <= 0)
        return;
    Q_EMIT pressed(levelOfBandAt(at.x()));
}

void ImageLabel::paintEvent(QPaintEvent *event)
{
    // Without the attribute the window paints its background first, as for
    // any label.
    if (testAttribute(Qt::WA_OpaquePaintEvent))
        paintWindowBackgroundAroundPicture();
    QLabel::paintEvent(event);
    if (!paintedBefore) {
        paintedBefore = true;
        Q_EMIT firstPainted();
    }
}

// Where QLabel puts its picture: aligned within the contents, at its size in
// logical pixels.
QRect ImageLabel::pictureRect() const
{
    const QPixmap picture = pixmap(Qt::ReturnByValue);
    if (picture.isNull())
        return QRect();
    const Qt::Alignment alignment = QStyle::visualAlignment(layoutDirection(), this->alignment());
    const int m = margin();
    return QStyle::alignedRect(QApplication::layoutDirection(), alignment, picture.size() / picture.devicePixelRatio(),
        contentsRect().adjusted(m, m, -m, -m));
}

// What the window would have painted below the label, where the picture does
// not cover it: around an opaque picture, everywhere below one with an alpha
// channel or without one.
void ImageLabel::paintWindowBackgroundAroundPicture()
{
    QRegion uncovered(rect());
    if (!pixmap(Qt::ReturnByValue).hasAlphaChannel())
        uncovered -= pictureRect();
    if (uncovered.isEmpty())
        return;
    const QWidget *shell = window();
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // A patterned background lines up with the window's, not with the label.
    painter.setBrushOrigin(-mapTo(shell, QPoint()));
    const QBrush background = shell->palette().brush(QPalette::Window);
    for (const QRect &part : uncovered)
        painter.fillRect(part, background);
}

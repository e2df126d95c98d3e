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
#include <QResizeEvent>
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

// The window cannot be resized, so the size its layout gives the label when
// the window is shown is the label's for good. Held fixed, the label asks for
// no new layout when it is given a picture: otherwise every frame's
// QLabel::setPixmap would have the window lay itself out again, and its main
// window layout start a geometry animation of the central widget.
void ImageLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    setFixedSize(event->size());
}

// Where QLabel puts its picture: aligned within the contents. The label has no
// margin and every picture the game makes has a device pixel ratio of 1, so its
// size in pixels is its size in the label.
QRect ImageLabel::pictureRect() const
{
    const QPixmap picture = pixmap(Qt::ReturnByValue);
    if (picture.isNull())
        return QRect();
    const Qt::Alignment alignment = QStyle::visualAlignment(layoutDirection(), this->alignment());
    return QStyle::alignedRect(QApplication::layoutDirection(), alignment, picture.size(), contentsRect());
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

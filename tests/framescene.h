// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gamefixture.h"

#include <QImage>
#include <QPixmap>
#include <QVector>
#include <deque>
#include <initializer_list>

// A level's scene made of pictures whose every pixel the test knows: a flat
// background (the night sky keeps the stars the frames add to it), solid
// sprites of the game's own sizes, and a wave placed by hand. What a frame
// must show can then be told pixel by pixel without the game's painters.
class KnownScene {
public:
    KnownScene(MainWindow &window, const QColor &ground)
        : window(window)
        , ground(ground)
    {
        if (window.sceneryPixmap)
            *window.sceneryPixmap = solid(window.sceneryPixmap->size(), ground);
        else
            window.starImage->fill(ground);
        setWave({});
    }

    static QPixmap solid(QSize size, const QColor &colour)
    {
        QPixmap picture(size);
        picture.fill(colour);
        return picture;
    }

    // The hero and the beam picture keep the size of the level's own pictures.
    void useSolidHero(const QColor &colour) { *window.heroPixmap = solid(window.heroPixmap->size(), colour); }
    void useSolidBeamPicture(const QColor &colour) { *window.beamPixmap = solid(window.beamPixmap->size(), colour); }

    // An alive enemy of one colour, and another while it is hit; the scene keeps its pictures.
    Enemy enemy(QPoint at, int size, const QColor &colour, const QColor &hitColour, int hitPoints = 10)
    {
        pictures.push_back(solid(QSize(size, size), colour));
        QPixmap *normal = &pictures.back();
        pictures.push_back(solid(QSize(size, size), hitColour));
        return { normal, &pictures.back(), hitPoints > 0, at.x(), at.y(), hitPoints, size };
    }

    void setWave(std::initializer_list<Enemy> wave)
    {
        delete[] window.enemies;
        window.enemies = new Enemy[wave.size()];
        std::copy(wave.begin(), wave.end(), window.enemies);
        window.enemyCount = int(wave.size());
    }

    // The background's pixel at a scene point, in a frame drawn at the given offset.
    QRgb background(QPoint at, int drawnOffset = 0) const
    {
        if (!window.starImage)
            return ground.rgb();
        const int width = window.sceneWidth;
        return window.starImage->pixel(((at.x() - drawnOffset) % width + width) % width, at.y());
    }

    // The rows of a column that differ from the background, top to bottom.
    QVector<int> rowsOffBackground(const QImage &frame, int x, int fromRow, int toRow, int drawnOffset = 0) const
    {
        QVector<int> rows;
        for (int y = fromRow; y <= toRow; ++y)
            if (frame.pixel(x, y) != background(QPoint(x, y), drawnOffset))
                rows << y;
        return rows;
    }

private:
    MainWindow &window;
    QColor ground;
    // A deque keeps the addresses the enemy records borrow.
    std::deque<QPixmap> pictures;
};

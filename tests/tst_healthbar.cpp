// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "gamefixture.h"

#include <QtTest>

namespace {
QImage transparentScene()
{
    QImage image(1024, 640, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// The bar as it should look: the outline, then the fill of the given width and colour.
QImage referenceBar(int fillWidth, const QColor &fill)
{
    QImage image = transparentScene();
    QPainter painter(&image);
    QPen outline(QColor(180, 0, 0, 255));
    outline.setWidth(2);
    painter.setPen(outline);
    const QRect frame(QPoint(280, 27), QPoint(679, 46));
    painter.drawRects(&frame, 1);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QBrush(fill, Qt::SolidPattern));
    const QRect fillRect(280, 27, fillWidth, 20);
    painter.drawRects(&fillRect, 1);
    return image;
}
}

class HealthBarTest : public QObject {
    Q_OBJECT

private slots:
    void tellingValues_data();
    void tellingValues();
    void leavesThePenRedAndTwoWide();
};

void HealthBarTest::tellingValues_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("health");
    QTest::addColumn<int>("fillWidth");
    QTest::addColumn<QColor>("colour");
    const auto fill = [](int r, int g) { return QColor(r, g, 0, 230); };
    QTest::newRow("level 1, full") << 1 << 5 << 400 << fill(0, 255);
    QTest::newRow("level 1, 3 of 5") << 1 << 3 << 240 << fill(203, 255);
    QTest::newRow("level 1, 1 of 5") << 1 << 1 << 80 << fill(255, 102);
    QTest::newRow("level 2, half") << 2 << 5 << 200 << fill(255, 255);
    QTest::newRow("level 2, 7 of 10: 279 wide") << 2 << 7 << 279 << fill(153, 255);
    QTest::newRow("level 2, 9 of 10") << 2 << 9 << 359 << fill(51, 255);
    QTest::newRow("level 2, full") << 2 << 10 << 400 << fill(0, 255);
    QTest::newRow("level 3, 29 of 30") << 3 << 29 << 386 << fill(17, 255);
    QTest::newRow("level 3, half") << 3 << 15 << 200 << fill(255, 255);
    QTest::newRow("level 3, full") << 3 << 30 << 400 << fill(0, 255);
    QTest::newRow("level 4, 1 of 100: 3 wide") << 4 << 1 << 3 << fill(255, 5);
    QTest::newRow("level 4, 51 of 100") << 4 << 51 << 203 << fill(249, 255);
    QTest::newRow("level 4, half") << 4 << 50 << 200 << fill(255, 255);
    QTest::newRow("level 4, full") << 4 << 100 << 400 << fill(0, 255);
    QTest::newRow("empty") << 2 << 0 << 0 << QColor(0, 0, 0, 0);
    QTest::newRow("overdrawn") << 1 << -2 << 0 << QColor(0, 0, 0, 0);
}

// The single-precision ratio decides the last pixel and the last colour step.
void HealthBarTest::tellingValues()
{
    QFETCH(int, level);
    QFETCH(int, health);
    QFETCH(int, fillWidth);
    QFETCH(QColor, colour);
    MainWindow w;
    startLevel(w, level);
    w.health = health;
    QImage scene = transparentScene();
    QPainter painter(&scene);
    w.drawHealthBar(w.pen, painter);
    painter.end();
    QCOMPARE(scene, referenceBar(fillWidth, colour));
}

// The beams of later frames inherit the bar's pen width.
void HealthBarTest::leavesThePenRedAndTwoWide()
{
    MainWindow w;
    w.startGame(1);
    QCOMPARE(w.pen.width(), 1);
    w.redraw();
    QCOMPARE(w.pen.width(), 2);
    QCOMPARE(w.pen.color(), QColor(180, 0, 0, 255));
}

QTEST_MAIN(HealthBarTest)
#include "tst_healthbar.moc"

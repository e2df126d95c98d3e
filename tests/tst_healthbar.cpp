// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "gamefixture.h"
#include "healthbar.h"

#include <QtTest>

namespace {
QImage transparentScene()
{
    QImage image(SceneWidth, SceneHeight, QImage::Format_ARGB32_Premultiplied);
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

// The bar's fill for a health of a full health, by the game's colour rule. The
// ratio is taken in single precision, so its last bit decides the last pixel
// and the last colour step.
struct Fill {
    int width;
    QColor colour;
};

Fill expectedFill(int health, int fullHealth)
{
    const float ratio = float(health) / float(fullHealth);
    if (ratio <= 0)
        return { 0, QColor(0, 0, 0, 0) };
    const double r = ratio;
    const HealthBar::Colour fill = HealthBar::fillColour(r);
    return { int(r * 400), QColor(fill.red, fill.green, fill.blue, fill.alpha) };
}
}

Q_DECLARE_METATYPE(Fill)

class HealthBarTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void tellingValues_data();
    void tellingValues();
    void everyHealthOfEveryLevel_data();
    void everyHealthOfEveryLevel();
    void leavesThePenRedAndTwoWide();
};

void HealthBarTest::tellingValues_data()
{
    QTest::addColumn<int>("health");
    QTest::addColumn<int>("fullHealth");
    QTest::addColumn<int>("fillWidth");
    QTest::addColumn<QColor>("colour");
    const auto fill = [](int r, int g) { return QColor(r, g, 0, 230); };
    QTest::newRow("5 of 5") << 5 << 5 << 400 << fill(0, 255);
    QTest::newRow("3 of 5") << 3 << 5 << 240 << fill(203, 255);
    QTest::newRow("1 of 5") << 1 << 5 << 80 << fill(255, 102);
    QTest::newRow("5 of 10, half") << 5 << 10 << 200 << fill(255, 255);
    QTest::newRow("7 of 10: 279 wide") << 7 << 10 << 279 << fill(153, 255);
    QTest::newRow("9 of 10") << 9 << 10 << 359 << fill(51, 255);
    QTest::newRow("10 of 10") << 10 << 10 << 400 << fill(0, 255);
    QTest::newRow("29 of 30") << 29 << 30 << 386 << fill(17, 255);
    QTest::newRow("15 of 30, half") << 15 << 30 << 200 << fill(255, 255);
    QTest::newRow("30 of 30") << 30 << 30 << 400 << fill(0, 255);
    QTest::newRow("1 of 100: 3 wide") << 1 << 100 << 3 << fill(255, 5);
    QTest::newRow("51 of 100") << 51 << 100 << 203 << fill(249, 255);
    QTest::newRow("50 of 100, half") << 50 << 100 << 200 << fill(255, 255);
    QTest::newRow("100 of 100") << 100 << 100 << 400 << fill(0, 255);
    QTest::newRow("empty") << 0 << 10 << 0 << QColor(0, 0, 0, 0);
    QTest::newRow("overdrawn") << -2 << 5 << 0 << QColor(0, 0, 0, 0);
}

// The colour rule and the fill width, pinned at the values where single
// precision shows and on either side of the threshold.
void HealthBarTest::tellingValues()
{
    QFETCH(int, health);
    QFETCH(int, fullHealth);
    QFETCH(int, fillWidth);
    QFETCH(QColor, colour);
    const Fill fill = expectedFill(health, fullHealth);
    QCOMPARE(fill.width, fillWidth);
    QCOMPARE(fill.colour, colour);
}

void HealthBarTest::everyHealthOfEveryLevel_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("health");
    for (int level = FirstLevel; level <= FinalLevel; ++level) {
        const int full = levelRow(level).health;
        for (int health = -2; health <= full; ++health)
            QTest::newRow(qPrintable(QStringLiteral("level %1, %2 of %3").arg(level).arg(health).arg(full)))
                << level << health;
    }
}

// The bar measures health against the level's full health.
void HealthBarTest::everyHealthOfEveryLevel()
{
    QFETCH(int, level);
    QFETCH(int, health);
    MainWindow w;
    startLevel(w, level);
    w.health = health;
    QImage scene = transparentScene();
    QPainter painter(&scene);
    w.drawHealthBar(w.pen, painter);
    painter.end();
    const Fill fill = expectedFill(health, levelRow(level).health);
    QCOMPARE(scene, referenceBar(fill.width, fill.colour));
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

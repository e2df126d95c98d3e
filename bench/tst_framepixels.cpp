// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The frame shortcuts taken for speed must not change a pixel. Each row plays
// a seeded level and its fly-off in two windows side by side: the game as it
// is, and a reference whose background is painted the plain way, a picture
// converted from the whole sky image every frame and drawn twice into the
// previous frame's buffer. After every tick both labels must show the same frame.
#include "gamefixture.h"
#include "gamerandom.h"

#include <QImage>
#include <QtTest>
#include <algorithm>
#include <memory>

namespace {
// Ten seconds of play, then the fly-off.
constexpr int PlayFrames = 250;
// Far more than the fly-off takes, so that a level that never ends fails.
constexpr int TickLimit = PlayFrames + 200;

// The first enemy enters at once and the level ends after PlayFrames frames,
// so that the comparison sees a busy level and its fly-off in little time.
void startShortLevel(MainWindow &window, int level, quint32 seed)
{
    GameRandom::seed(seed);
    window.startGame(level);
    bringWaveIn(window);
    window.goal = PlayFrames * window.scrollSpeed;
}

// A picture with an alpha channel, although every pixel of it is opaque, keeps
// the reference on the plain path: its frame buffer is detached and copied
// before each frame, and its background drawn over that copy.
QPixmap *plainBackground(const QImage &picture)
{
    return new QPixmap(
        QPixmap::fromImage(picture.convertToFormat(QImage::Format_ARGB32_Premultiplied), Qt::NoOpaqueDetection));
}

QString frameDifference(const QImage &shown, const QImage &expected)
{
    if (shown == expected)
        return QString();
    if (shown.size() != expected.size())
        return QStringLiteral("size %1x%2, expected %3x%4")
            .arg(shown.width())
            .arg(shown.height())
            .arg(expected.width())
            .arg(expected.height());
    return firstDifference(shown, expected, shown.rect());
}

// The reference level: the same wave, with the night sky rebuilt from the
// stars the game drew, or the scenery as a picture with an alpha channel.
class PlainReference {
public:
    PlainReference(MainWindow &window, int level, quint32 seed)
        : window(window)
    {
        startShortLevel(window, level, seed);
        if (window.starImage) {
            sky = *window.starImage;
            delete window.starImage;
            window.starImage = nullptr;
            window.sceneryPixmap = plainBackground(sky);
        } else {
            const QImage scenery = window.sceneryPixmap->toImage();
            delete window.sceneryPixmap;
            window.sceneryPixmap = plainBackground(scenery);
        }
    }

    // The star the game added this tick, if it added one, joins the sky.
    void followSky(const MainWindow &game)
    {
        if (sky.isNull())
            return;
        sky.setPixel(game.starX, game.starY, qRgb(game.starRed, game.starGreen, game.starBlue));
        delete window.sceneryPixmap;
        window.sceneryPixmap = plainBackground(sky);
    }

    bool staysPlain() const { return window.sceneryPixmap && window.sceneryPixmap->hasAlphaChannel(); }

private:
    MainWindow &window;
    QImage sky;
};
}

class FramePixelsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void framesMatchThePlainWay_data();
    void framesMatchThePlainWay();
};

void FramePixelsTest::framesMatchThePlainWay_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("style");
    QTest::newRow("night sky, firing") << NightLevel << 17u << int(ScriptedPlayer::Aiming);
    QTest::newRow("night sky, watching") << NightLevel << 4242u << int(ScriptedPlayer::Idle);
    QTest::newRow("level 1 scenery, firing") << 1 << 5u << int(ScriptedPlayer::Aiming);
    QTest::newRow("level 2 scenery, firing") << 2 << 6u << int(ScriptedPlayer::Aiming);
    QTest::newRow("level 4 scenery, firing") << 4 << 7u << int(ScriptedPlayer::Aiming);
}

void FramePixelsTest::framesMatchThePlainWay()
{
    QFETCH(int, level);
    QFETCH(quint32, seed);
    QFETCH(int, style);
    MainWindow game;
    MainWindow reference;
    startShortLevel(game, level, seed);
    PlainReference plain(reference, level, seed);
    ScriptedPlayer gamePlayer(game, ScriptedPlayer::Style(style));
    ScriptedPlayer referencePlayer(reference, ScriptedPlayer::Style(style));

    int playTicks = 0;
    int flyOffTicks = 0;
    int bestScore = 0;
    int tickCount = 0;
    for (; tickCount < TickLimit && game.screen() != Screen::Credits && game.level == level; ++tickCount) {
        (game.screen() == Screen::Play ? playTicks : flyOffTicks) += 1;
        gamePlayer.act();
        referencePlayer.act();
        tick(game);
        plain.followSky(game);
        QVERIFY(plain.staysPlain());
        tick(reference);
        const QString difference = frameDifference(shownFrame(game), shownFrame(reference));
        QVERIFY2(difference.isEmpty(), qPrintable(QStringLiteral("tick %1: %2").arg(tickCount).arg(difference)));
        // A chained start clears the score; what the level earned is kept here.
        bestScore = std::max(bestScore, game.score);
    }
    QVERIFY2(tickCount < TickLimit, "the level never ended");
    QVERIFY2(playTicks > PlayFrames / 2, qPrintable(QStringLiteral("only %1 play frames").arg(playTicks)));
    QVERIFY2(flyOffTicks > 0, "no fly-off frame");
    if (style == ScriptedPlayer::Aiming)
        QVERIFY2(bestScore > 0, "the beam never hit");
}

QTEST_MAIN(FramePixelsTest)
#include "tst_framepixels.moc"

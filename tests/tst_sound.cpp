// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "gamefixture.h"

#include <QSound>
#include <QtTest>
#include <phonon/MediaObject>

namespace {
// Also notes, at each request, which track the music player holds and in what state.
class PlayerWatch : public RecordingProbe {
public:
    explicit PlayerWatch(const MainWindow &window)
        : window(window)
    {
    }
    void musicSourceSet(const QString &fileName) override
    {
        RecordingProbe::musicSourceSet(fileName);
        sourceWhenSet = baseName(window.mediaObject->currentSource().fileName());
        stateWhenSet = window.mediaObject->state();
    }

    const MainWindow &window;
    QString sourceWhenSet;
    Phonon::State stateWhenSet = Phonon::ErrorState;
};
}

class SoundTest : public QObject {
    Q_OBJECT

private slots:
    void eachLevelStartPlaysItsTrack_data();
    void eachLevelStartPlaysItsTrack();
    void chainingReplacesTheTrack();
    void fireSoundPlaysOncePerPress();
    void fireSoundOnTheMenuIsTheLastLevels();
    void theVanishSoundIsMadeOnce();
    void closingWhileTheTrackPlaysStopsItFirst();
    void closingWithTheTrackStoppedSkipsTheStop();
    void levelStartWhileATrackPlays_data();
    void levelStartWhileATrackPlays();
    void effectPlayerIsAskedToPlay_data();
    void effectPlayerIsAskedToPlay();
};

void SoundTest::eachLevelStartPlaysItsTrack_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("track");
    QTest::addColumn<QString>("fireSound");
    QTest::newRow("level 1") << 1 << "Sorlabelles.mp3"
                             << "Love.wav";
    QTest::newRow("level 2") << 2 << "Stealth.mp3"
                             << "Lightning.wav";
    QTest::newRow("level 3") << 3 << "Moon.mp3"
                             << "Nightmare.wav";
    QTest::newRow("level 4") << 4 << "Sun.mp3"
                             << "Daymare.wav";
}

// A level start makes its track current and asks for it to play from the start.
void SoundTest::eachLevelStartPlaysItsTrack()
{
    QFETCH(int, level);
    QFETCH(QString, track);
    QFETCH(QString, fireSound);
    MainWindow w;
    RecordingProbe probe;
    QVERIFY(w.mediaObject->currentSource().type() == Phonon::MediaSource::Empty
        || w.mediaObject->currentSource().type() == Phonon::MediaSource::Invalid);
    startLevel(w, level);
    QCOMPARE(probe.events.first(), QStringLiteral("music ") + track);
    QCOMPARE(probe.events.last(), QStringLiteral("play"));
    QCOMPARE(RecordingProbe::baseName(w.mediaObject->currentSource().fileName()), track);
    QCOMPARE(RecordingProbe::baseName(w.shotSound->fileName()), fireSound);
    pressKey(w, Qt::Key_Space);
    QCOMPARE(probe.events.last(), QStringLiteral("effect ") + fireSound);
}

void SoundTest::chainingReplacesTheTrack()
{
    MainWindow w;
    w.startGame(1);
    RecordingProbe probe;
    flyOff(w);
    QCOMPARE(w.level, 2);
    QVERIFY(probe.events.contains(QStringLiteral("music Stealth.mp3")));
    QCOMPARE(probe.events.last(), QStringLiteral("play"));
    QCOMPARE(RecordingProbe::baseName(w.mediaObject->currentSource().fileName()), QStringLiteral("Stealth.mp3"));
    QCOMPARE(probe.count(QStringLiteral("effect Vanish.wav")), 0);
}

// Holding the key does not repeat the sound; releasing it does not stop it.
void SoundTest::fireSoundPlaysOncePerPress()
{
    MainWindow w;
    w.startGame(2);
    RecordingProbe probe;
    for (int press = 0; press < 3; ++press) {
        pressKey(w, Qt::Key_Space);
        pressKey(w, Qt::Key_Space, true);
        pressKey(w, Qt::Key_Space, true);
        releaseKey(w, Qt::Key_Space);
    }
    QCOMPARE(probe.events, QVector<QString>(3, QStringLiteral("effect Lightning.wav")).toList());
}

void SoundTest::fireSoundOnTheMenuIsTheLastLevels()
{
    MainWindow w;
    w.startGame(3);
    w.health = 0;
    flyOff(w);
    RecordingProbe probe;
    pressKey(w, Qt::Key_Space);
    releaseKey(w, Qt::Key_Space);
    pressOnLabel(w, QPoint(100, 100));
    QCOMPARE(screenOf(w), Screen::Menu);
    pressKey(w, Qt::Key_Space);
    QCOMPARE(probe.events, QVector<QString>(2, QStringLiteral("effect Nightmare.wav")).toList());
}

void SoundTest::theVanishSoundIsMadeOnce()
{
    MainWindow w;
    const QSound *vanish = w.vanishSound;
    QCOMPARE(vanish->fileName(), QStringLiteral("./Sfx/Vanish.wav"));
    w.startGame(1);
    w.levelChaining = true;
    w.startGame(2);
    QCOMPARE(w.vanishSound, vanish);
}

// Shutdown stops a playing track before the player goes away.
void SoundTest::closingWhileTheTrackPlaysStopsItFirst()
{
    auto *w = new MainWindow;
    w->startGame(1);
    QTRY_COMPARE_WITH_TIMEOUT(w->mediaObject->state(), Phonon::PlayingState, 10000);
    RecordingProbe probe;
    QObject::connect(
        w->mediaObject, &QObject::destroyed, [&probe] { probe.events << QStringLiteral("player deleted"); });
    delete w;
    QCOMPARE(probe.events, (QStringList { QStringLiteral("stop"), QStringLiteral("player deleted") }));
}

void SoundTest::closingWithTheTrackStoppedSkipsTheStop()
{
    auto *w = new MainWindow;
    w->startGame(1);
    QTRY_COMPARE_WITH_TIMEOUT(w->mediaObject->state(), Phonon::PlayingState, 10000);
    w->mediaObject->stop();
    QTRY_COMPARE_WITH_TIMEOUT(w->mediaObject->state(), Phonon::StoppedState, 10000);
    RecordingProbe probe;
    QObject::connect(
        w->mediaObject, &QObject::destroyed, [&probe] { probe.events << QStringLiteral("player deleted"); });
    delete w;
    QCOMPARE(probe.events, QStringList { QStringLiteral("player deleted") });
}

void SoundTest::levelStartWhileATrackPlays_data()
{
    QTest::addColumn<bool>("chained");
    QTest::newRow("from the menu") << false;
    QTest::newRow("on a chain") << true;
}

// The new track is made current before anything else; if the player still
// reports the old one playing then, it is stopped before play is asked for.
void SoundTest::levelStartWhileATrackPlays()
{
    QFETCH(bool, chained);
    MainWindow w;
    w.startGame(1);
    if (!chained) {
        w.health = 0;
        flyOff(w);
        pressOnLabel(w, QPoint(100, 300));
        QCOMPARE(screenOf(w), Screen::Menu);
    }
    QTRY_COMPARE_WITH_TIMEOUT(w.mediaObject->state(), Phonon::PlayingState, 10000);
    QCOMPARE(RecordingProbe::baseName(w.mediaObject->currentSource().fileName()), QStringLiteral("Sorlabelles.mp3"));

    PlayerWatch watch(w);
    if (chained)
        flyOff(w);
    else
        pressOnLabel(w, QPoint(500, 300));
    QCOMPARE(w.level, 2);
    QCOMPARE(watch.sourceWhenSet, QStringLiteral("Stealth.mp3"));
    QStringList expected { QStringLiteral("music Stealth.mp3"), QStringLiteral("play") };
    if (watch.stateWhenSet == Phonon::PlayingState)
        expected.insert(1, QStringLiteral("stop"));
    QCOMPARE(watch.events, expected);
    QTRY_COMPARE_WITH_TIMEOUT(w.mediaObject->state(), Phonon::PlayingState, 10000);
    QCOMPARE(RecordingProbe::baseName(w.mediaObject->currentSource().fileName()), QStringLiteral("Stealth.mp3"));
}

void SoundTest::effectPlayerIsAskedToPlay_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("vanish");
    for (int level = FirstLevel; level <= FinalLevel; ++level)
        QTest::newRow(qPrintable(QStringLiteral("fire sound, level %1").arg(level))) << level << false;
    QTest::newRow("vanish sound") << FirstLevel << true;
}

// The effect player itself reports a sound under way once asked to play it,
// audio device or not; the other effect stays untouched.
void SoundTest::effectPlayerIsAskedToPlay()
{
    QFETCH(int, level);
    QFETCH(bool, vanish);
    MainWindow w;
    startLevel(w, level);
    const QSound *played = vanish ? w.vanishSound : w.shotSound;
    const QSound *other = vanish ? w.shotSound : w.vanishSound;
    QVERIFY(played->isFinished());
    QVERIFY(other->isFinished());
    if (vanish) {
        // One enemy, on the beam and one hit from its end.
        Enemy &enemy = w.enemies[0];
        enemy.x = 800;
        enemy.y = beamLineOf(w) - 10;
        enemy.hitPoints = 5;
        enemy.alive = true;
        w.enemyCount = 1;
        w.firing = true;
        w.redraw();
        QVERIFY(!w.enemies[0].alive);
    } else {
        pressKey(w, Qt::Key_Space);
    }
    QVERIFY(!played->isFinished());
    QVERIFY(other->isFinished());
}

QTEST_MAIN(SoundTest)
#include "tst_sound.moc"

// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "gamefixture.h"

#include <QSound>
#include <QtTest>
#include <phonon/MediaObject>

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
};

void SoundTest::eachLevelStartPlaysItsTrack_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("track");
    QTest::addColumn<QString>("fireSound");
    QTest::newRow("level 1") << 1 << "Sorlabelles.mp3" << "Love.wav";
    QTest::newRow("level 2") << 2 << "Stealth.mp3" << "Lightning.wav";
    QTest::newRow("level 3") << 3 << "Moon.mp3" << "Nightmare.wav";
    QTest::newRow("level 4") << 4 << "Sun.mp3" << "Daymare.wav";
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
    QObject::connect(w->mediaObject, &QObject::destroyed, [&probe] { probe.events << QStringLiteral("player deleted"); });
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
    QObject::connect(w->mediaObject, &QObject::destroyed, [&probe] { probe.events << QStringLiteral("player deleted"); });
    delete w;
    QCOMPARE(probe.events, QStringList { QStringLiteral("player deleted") });
}

QTEST_MAIN(SoundTest)
#include "tst_sound.moc"

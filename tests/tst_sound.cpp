// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "effectplayer.h"
#include "gamefixture.h"
#include "scratchfiles.h"
#include "soundfiles.h"

#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <phonon/MediaObject>

namespace {
// A cut-off copy keeps this much of the file's start: its header promises more.
constexpr int CutOffBytes = 1000;

// One enemy, on the beam and one hit from its end, destroyed by the next frame.
void destroyOneEnemy(MainWindow &w)
{
    Enemy &enemy = w.enemies[0];
    enemy.x = 800;
    enemy.y = beamLineOf(w) - 10;
    enemy.hitPoints = 5;
    enemy.alive = true;
    w.enemyCount = 1;
    w.firing = true;
    w.redraw();
}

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
    void effectsPlayFromTheirSnapshot_data();
    void effectsPlayFromTheirSnapshot();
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
    QCOMPARE(RecordingProbe::baseName(w.shotSound->objectName()), fireSound);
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
    const EffectPlayer *vanish = w.vanishSound;
    QCOMPARE(vanish->objectName(), QStringLiteral("./Sfx/Vanish.wav"));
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
    const EffectPlayer *played = vanish ? w.vanishSound : w.shotSound;
    const EffectPlayer *other = vanish ? w.shotSound : w.vanishSound;
    QVERIFY(played->isFinished());
    QVERIFY(other->isFinished());
    if (vanish) {
        destroyOneEnemy(w);
        QVERIFY(!w.enemies[0].alive);
    } else {
        pressKey(w, Qt::Key_Space);
    }
    QVERIFY(!played->isFinished());
    QVERIFY(other->isFinished());
}

void SoundTest::effectsPlayFromTheirSnapshot_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("fire sound") << "Love.wav";
    QTest::newRow("vanish sound") << "Vanish.wav";
}

// An effect plays from the game's own copy of its file, taken when the sound
// is made: a file in ./Sfx/ cut short afterwards, as a copy over it leaves it
// for a moment, changes nothing of the sound that is already made, and the
// copy goes with the sound. The next sound made takes the file as it is then.
void SoundTest::effectsPlayFromTheirSnapshot()
{
    QFETCH(QString, file);
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    QVERIFY(QDir(scratch.path()).mkdir(QStringLiteral("Sfx")));
    const QString original = QStringLiteral("Sfx/") + file;
    const QByteArray whole = contentsOf(original);
    QVERIFY(!whole.isEmpty());
    QVERIFY(writeFile(scratch.filePath(original), whole));
    WorkingDirectory inScratch(scratch.path());
    QVERIFY(inScratch.changed);

    auto w = std::make_unique<MainWindow>();
    w->startGame(1);
    const bool vanish = file == QLatin1String("Vanish.wav");
    const EffectPlayer *sound = vanish ? w->vanishSound : w->shotSound;
    const QString played = sound->fileName();
    QCOMPARE(QFileInfo(played).absolutePath(), QFileInfo(SoundFiles::snapshotFolder()).absoluteFilePath());
    QCOMPARE(contentsOf(played), whole);

    QVERIFY(writeFile(original, whole.left(CutOffBytes)));
    RecordingProbe probe;
    if (vanish)
        destroyOneEnemy(*w);
    else
        pressKey(*w, Qt::Key_Space);
    QCOMPARE(probe.events, QStringList { QStringLiteral("effect ") + file });
    QVERIFY(!sound->isFinished());
    QCOMPARE(sound->fileName(), played);
    QCOMPARE(contentsOf(played), whole);

    w.reset();
    QVERIFY(!QFileInfo::exists(played));
    MainWindow next;
    next.startGame(1);
    QVERIFY((vanish ? next.vanishSound : next.shotSound)->fileName().isEmpty());
}

QTEST_MAIN(SoundTest)
#include "tst_sound.moc"

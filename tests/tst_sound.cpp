// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "effectplayer.h"
#include "gamefixture.h"
#include "scratchfiles.h"

#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <phonon/MediaObject>
#include <sys/mount.h>
#include <unistd.h>

namespace {
// A cut-off copy keeps this much of the file's start: its header promises more.
constexpr int CutOffBytes = 1000;
// The smallest file system the kernel makes: one page, filled up by the test.
const char FullFolderOptions[] = "size=4k,mode=0777";
const char ReadOnlyFolderOptions[] = "mode=0777";
const QStringList EffectsOfLevelOne { QStringLiteral("Love.wav"), QStringLiteral("Vanish.wav") };

// A scratch folder with a copy of the game's level-1 effects in ./Sfx/, made
// the working folder for as long as it lives.
struct EffectsFolder {
    EffectsFolder()
    {
        made = scratch.isValid() && QDir(scratch.path()).mkdir(QStringLiteral("Sfx"));
        for (const QString &effect : EffectsOfLevelOne) {
            const QByteArray bytes = contentsOf(QStringLiteral("Sfx/") + effect);
            made = made && !bytes.isEmpty() && writeFile(scratch.filePath(QStringLiteral("Sfx/") + effect), bytes);
        }
        inScratch = std::make_unique<WorkingDirectory>(scratch.path());
        made = made && inScratch->changed;
    }
    // Everything in the folder, its Sfx/ included, by relative name and size.
    QStringList entries() const
    {
        QStringList found;
        QDirIterator walk(scratch.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
            QDirIterator::Subdirectories);
        while (walk.hasNext()) {
            walk.next();
            found << QDir(scratch.path()).relativeFilePath(walk.filePath()) + QLatin1Char(' ')
                    + QString::number(walk.fileInfo().size());
        }
        found.sort();
        return found;
    }

    QTemporaryDir scratch;
    std::unique_ptr<WorkingDirectory> inScratch;
    bool made = false;
};

// What $TMPDIR can be, other than a folder the game may write in.
enum class Temporary { Writable, Missing, NotWritable, AFile, Full };

// A file system of its own mounted on a folder while the object lives (only
// root may mount); the folder stays as it was when no mount can be made.
class ScratchMount {
public:
    ScratchMount(const QString &folder, unsigned long flags, const char *options)
        : folder(QFile::encodeName(folder))
    {
        mounted = mount("tmpfs", this->folder.constData(), "tmpfs", flags, options) == 0;
    }
    ~ScratchMount()
    {
        if (mounted)
            umount2(folder.constData(), MNT_DETACH);
    }
    ScratchMount(const ScratchMount &) = delete;
    ScratchMount &operator=(const ScratchMount &) = delete;
    const QByteArray folder;
    bool mounted = false;
};

// Writes into a folder until it takes no more; whether it then is full.
bool fill(const QString &folder)
{
    QFile filler(QDir(folder).filePath(QStringLiteral("filler")));
    if (!filler.open(QIODevice::WriteOnly))
        return false;
    const QByteArray block(1024, 'x');
    while (filler.write(block) == block.size() && filler.flush()) { }
    filler.close();
    QFile probe(QDir(folder).filePath(QStringLiteral("probe")));
    return !(probe.open(QIODevice::WriteOnly) && probe.write(block) == block.size() && probe.flush());
}

// $TMPDIR of one kind, set while the object lives.
class TemporaryOfKind {
public:
    explicit TemporaryOfKind(Temporary kind)
        : previous(qgetenv("TMPDIR"))
        , hadPrevious(qEnvironmentVariableIsSet("TMPDIR"))
    {
        made = scratch.isValid() && make(kind);
        qputenv("TMPDIR", QFile::encodeName(path));
    }
    ~TemporaryOfKind()
    {
        mountedOver.reset();
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (hadPrevious)
            qputenv("TMPDIR", previous);
        else
            qunsetenv("TMPDIR");
    }
    TemporaryOfKind(const TemporaryOfKind &) = delete;
    TemporaryOfKind &operator=(const TemporaryOfKind &) = delete;

    // What is at the path now: its kind and, for a folder, what it holds.
    QString state() const
    {
        const QFileInfo info(path);
        if (!info.exists())
            return QStringLiteral("nothing");
        if (!info.isDir())
            return QStringLiteral("a file of %1 bytes").arg(info.size());
        return QDir(path)
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
            .join(QLatin1Char(' '));
    }

    QTemporaryDir scratch;
    const QString path = scratch.filePath(QStringLiteral("tmp"));
    bool made = false;
    // Why a kind could not be made on this machine; empty when it was.
    QString unavailable;

private:
    bool make(Temporary kind)
    {
        switch (kind) {
        case Temporary::Writable:
            return QDir().mkdir(path);
        case Temporary::Missing:
            return true;
        case Temporary::AFile:
            return writeFile(path, "not a folder");
        case Temporary::NotWritable:
            return QDir().mkdir(path) && makeReadOnly();
        case Temporary::Full:
            return QDir().mkdir(path) && makeFull();
        }
        return false;
    }
    // Root writes into any folder whatever its mode, but not into a read-only file system.
    bool makeReadOnly()
    {
        if (geteuid() != 0)
            return QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner);
        mountedOver = std::make_unique<ScratchMount>(path, MS_RDONLY, ReadOnlyFolderOptions);
        return mountedOver->mounted && !writeFile(QDir(path).filePath(QStringLiteral("probe")), "x");
    }
    bool makeFull()
    {
        mountedOver = std::make_unique<ScratchMount>(path, 0, FullFolderOptions);
        if (!mountedOver->mounted) {
            unavailable = QStringLiteral("no small file system can be mounted here (only root may)");
            return true;
        }
        return fill(path);
    }

    const QByteArray previous;
    const bool hadPrevious;
    std::unique_ptr<ScratchMount> mountedOver;
};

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

private Q_SLOTS:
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
    void effectsPlayFromTheirCopy_data();
    void effectsPlayFromTheirCopy();
    void effectsPlayWhateverTheTemporaryFolder_data();
    void effectsPlayWhateverTheTemporaryFolder();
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
    QVERIFY(!w.mediaObject);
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
    QCOMPARE(w.screen(), Screen::Menu);
    pressKey(w, Qt::Key_Space);
    QCOMPARE(probe.events, QVector<QString>(2, QStringLiteral("effect Nightmare.wav")).toList());
}

void SoundTest::theVanishSoundIsMadeOnce()
{
    MainWindow w;
    w.startGame(1);
    const EffectPlayer *vanish = w.vanishSound;
    QCOMPARE(vanish->objectName(), QStringLiteral("./Sfx/Vanish.wav"));
    w.levelChaining = true;
    w.startGame(2);
    QCOMPARE(w.vanishSound, vanish);
}

// Shutdown stops a playing track before the player goes away.
void SoundTest::closingWhileTheTrackPlaysStopsItFirst()
{
    auto *w = new MainWindow;
    w->startGame(1);
    QTRY_COMPARE_WITH_TIMEOUT(w->mediaObject->state(), Phonon::PlayingState, HangMilliseconds);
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
    QTRY_COMPARE_WITH_TIMEOUT(w->mediaObject->state(), Phonon::PlayingState, HangMilliseconds);
    w->mediaObject->stop();
    QTRY_COMPARE_WITH_TIMEOUT(w->mediaObject->state(), Phonon::StoppedState, HangMilliseconds);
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
        QCOMPARE(w.screen(), Screen::Menu);
    }
    QTRY_COMPARE_WITH_TIMEOUT(w.mediaObject->state(), Phonon::PlayingState, HangMilliseconds);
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
    QTRY_COMPARE_WITH_TIMEOUT(w.mediaObject->state(), Phonon::PlayingState, HangMilliseconds);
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

void SoundTest::effectsPlayFromTheirCopy_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("fire sound") << "Love.wav";
    QTest::newRow("vanish sound") << "Vanish.wav";
}

// An effect plays from the game's own copy of its file, taken when the sound
// is made: a file in ./Sfx/ cut short afterwards, as a copy over it leaves it
// for a moment, changes nothing of the sound that is already made, and the
// copy goes with the sound. The next sound made takes the file as it is then.
void SoundTest::effectsPlayFromTheirCopy()
{
    QFETCH(QString, file);
    const EffectsFolder folder;
    QVERIFY(folder.made);
    const QString original = QStringLiteral("Sfx/") + file;
    const QByteArray whole = contentsOf(original);

    auto w = std::make_unique<MainWindow>();
    w->startGame(1);
    const bool vanish = file == QLatin1String("Vanish.wav");
    const EffectPlayer *sound = vanish ? w->vanishSound : w->shotSound;
    const QString played = sound->fileName();
    QVERIFY2(played.startsWith(QLatin1String("/proc/self/fd/")), qPrintable(played));
    const QString held = QFileInfo(played).symLinkTarget();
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
    QVERIFY(QFileInfo(played).symLinkTarget() != held);
    MainWindow next;
    next.startGame(1);
    QVERIFY((vanish ? next.vanishSound : next.shotSound)->fileName().isEmpty());
}

void SoundTest::effectsPlayWhateverTheTemporaryFolder_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("a writable folder") << int(Temporary::Writable);
    QTest::newRow("missing") << int(Temporary::Missing);
    QTest::newRow("a folder that is not writable") << int(Temporary::NotWritable);
    QTest::newRow("a file") << int(Temporary::AFile);
    QTest::newRow("a full folder") << int(Temporary::Full);
}

// Both effects of a level reach the player and play whatever $TMPDIR is, and
// a whole game writes nothing: not in the working folder, where the sounds
// are, nor in the temporary folder.
void SoundTest::effectsPlayWhateverTheTemporaryFolder()
{
    QFETCH(int, kind);
    const EffectsFolder folder;
    QVERIFY(folder.made);
    const QStringList before = folder.entries();
    const TemporaryOfKind temporary { Temporary(kind) };
    if (!temporary.unavailable.isEmpty())
        QSKIP(qPrintable(temporary.unavailable));
    QVERIFY(temporary.made);
    const QString temporaryBefore = temporary.state();
    {
        MainWindow w;
        w.startGame(1);
        for (const EffectPlayer *sound : { w.shotSound, w.vanishSound }) {
            QVERIFY2(sound->fileName().startsWith(QLatin1String("/proc/self/fd/")), qPrintable(sound->fileName()));
            QCOMPARE(contentsOf(sound->fileName()), contentsOf(sound->objectName()));
        }
        RecordingProbe probe;
        pressKey(w, Qt::Key_Space);
        destroyOneEnemy(w);
        QCOMPARE(
            probe.events, (QStringList { QStringLiteral("effect Love.wav"), QStringLiteral("effect Vanish.wav") }));
        QVERIFY(!w.shotSound->isFinished());
        QVERIFY(!w.vanishSound->isFinished());
        QCOMPARE(folder.entries(), before);
        QCOMPARE(temporary.state(), temporaryBefore);
    }
    QCOMPARE(folder.entries(), before);
    QCOMPARE(temporary.state(), temporaryBefore);
}

QTEST_MAIN(SoundTest)
#include "tst_sound.moc"

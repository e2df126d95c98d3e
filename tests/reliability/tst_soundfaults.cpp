// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "gamefixture.h"
#include "scratchfiles.h"
#include "wavfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

namespace {
// Enough frames for the sound back ends to open, read and give up on a file.
constexpr int FramesToPlay = 15;
constexpr int FrameTimeoutMilliseconds = 10000;
// A row alone takes well under a second; one that takes this long hangs.
constexpr std::chrono::seconds RowHangLimit(60);
// A damaged file keeps this much of its start: the header says more follows.
constexpr qint64 TruncatedBytes = 1000;
// A small enemy put on the beam line, right of the hero, dies within two hit
// frames; one row above the line keeps the line inside its hit window while
// the hero bobs.
constexpr int DoomedEnemyColumn = 700;
constexpr int DoomedEnemyRowAboveBeam = 1;
constexpr int SmallEnemyHitPoints = 10;
constexpr int SmallEnemySize = 32;
const QPoint HealthBarTopEdge(400, 26);
const QColor HealthBarOutline(180, 0, 0);

// The ways a sound file can be broken: in its bytes, or by not being a
// regular file at all.
enum class Damage {
    Missing,
    Empty,
    Truncated,
    NotAudio,
    RiffNotWave,
    NoRiff,
    Fifo,
    Folder,
    Unreadable,
    LinkToDevZero,
    Sparse,
    DanglingLink,
};

struct SoundUse {
    const char *file;
    int level;
};
const SoundUse soundUses[] = {
    { "Sorlabelles.mp3", 1 },
    { "Love.wav", 1 },
    { "Vanish.wav", 1 },
    { "Stealth.mp3", 2 },
    { "Lightning.wav", 2 },
    { "Moon.mp3", 3 },
    { "Nightmare.wav", 3 },
    { "Sun.mp3", 4 },
    { "Daymare.wav", 4 },
};

struct DamageKind {
    Damage damage;
    const char *name;
    // Whether what takes the file's place is still a regular file; the
    // music player is handed every regular file, the effect player only a
    // complete WAV file.
    bool regularFile;
};
// clang-format off
const DamageKind damageKinds[] = {
    { Damage::Missing,       "missing",                   false },
    { Damage::Empty,         "empty",                     true },
    { Damage::Truncated,     "truncated",                 true },
    { Damage::NotAudio,      "not audio",                 true },
    { Damage::RiffNotWave,   "RIFF but not WAVE",         true },
    { Damage::NoRiff,        "without RIFF",              true },
    { Damage::Fifo,          "FIFO",                      false },
    { Damage::Folder,        "folder",                    false },
    { Damage::Unreadable,    "without read permission",   true },
    { Damage::LinkToDevZero, "link to /dev/zero",         false },
    { Damage::Sparse,        "sparse 3 GiB WAV",          true },
    { Damage::DanglingLink,  "dangling link",             false },
};
// clang-format on

// A WAV file whose headers are all in order and whose data, zeros, takes
// 3 GiB that the file system does not store.
constexpr qint64 SparseFileBytes = Q_INT64_C(3) << 30;

QString projectSfx() { return QDir::current().absoluteFilePath(QStringLiteral("Sfx")); }

QByteArray damagedBytes(const QString &original, Damage damage)
{
    QFile file(original);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    switch (damage) {
    case Damage::Truncated:
        return file.read(TruncatedBytes);
    case Damage::NotAudio: {
        QFile picture(QStringLiteral(":/prefix/Img/Credits.png"));
        return picture.open(QIODevice::ReadOnly) ? picture.readAll() : QByteArray();
    }
    // The rest of the file stays whole, so only the marker at the start
    // tells that it is no WAV file.
    case Damage::RiffNotWave:
        return file.readAll().replace(8, 4, "AVI ");
    case Damage::NoRiff:
        return file.readAll().replace(0, 4, "JUNK");
    default:
        return QByteArray();
    }
}

// Puts the damaged version of `from` at `to`.
bool damage(const QString &from, const QString &to, Damage how)
{
    switch (how) {
    case Damage::Missing:
        return true;
    case Damage::Fifo:
        return mkfifo(QFile::encodeName(to).constData(), 0600) == 0;
    case Damage::Folder:
        return QDir().mkdir(to);
    case Damage::Unreadable:
        return QFile::copy(from, to) && QFile::setPermissions(to, QFileDevice::WriteOwner);
    case Damage::LinkToDevZero:
        return QFile::link(QStringLiteral("/dev/zero"), to);
    case Damage::Sparse:
        return WavFile::writeOfSize(to, SparseFileBytes);
    case Damage::DanglingLink:
        return QFile::link(to + QStringLiteral(".gone"), to);
    default:
        return writeFile(to, damagedBytes(from, how));
    }
}

// A copy of the game's sounds in which one file is damaged.
bool copySfxWith(const QString &target, const QString &damagedFile, Damage how)
{
    const QDir source(projectSfx());
    if (!QDir().mkpath(target))
        return false;
    for (const QString &name : source.entryList(QDir::Files)) {
        const QString from = source.filePath(name);
        const QString to = QDir(target).filePath(name);
        if (!(name == damagedFile ? damage(from, to, how) : QFile::copy(from, to)))
            return false;
    }
    return true;
}

bool canStillRead(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly);
}

int framesSince(const MainWindow &w, int goalAtStart) { return (goalAtStart - w.goal) / w.scrollSpeed; }
}

class SoundFaultTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { watchdog.rowStarted(); }
    void cleanup() { watchdog.rowFinished(); }
    void playsOnWithADamagedSound_data();
    void playsOnWithADamagedSound();
    void playsOnWithoutTheSoundFolder_data();
    void playsOnWithoutTheSoundFolder();

private:
    void playLevelSilently(int level, const QString &damagedFile, bool handedOver);

    RowWatchdog watchdog { RowHangLimit };
};

void SoundFaultTest::playsOnWithADamagedSound_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("damage");
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("handedOver");
    for (const SoundUse &use : soundUses) {
        const QString file = QString::fromLatin1(use.file);
        // No damaged effect is a complete WAV file.
        const bool isTrack = file.endsWith(QLatin1String(".mp3"));
        for (const DamageKind &kind : damageKinds) {
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(file, QString::fromLatin1(kind.name))))
                << file << int(kind.damage) << use.level << (isTrack && kind.regularFile);
        }
    }
}

// With any one sound missing, broken in its bytes, or not a regular file at
// all, the level that uses it keeps running in real time, frame after frame;
// only a file that can be read to its end reaches the player.
void SoundFaultTest::playsOnWithADamagedSound()
{
    QFETCH(QString, file);
    QFETCH(int, damage);
    QFETCH(int, level);
    QFETCH(bool, handedOver);
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    const QString sfx = scratch.filePath(QStringLiteral("Sfx"));
    QVERIFY(copySfxWith(sfx, file, Damage(damage)));
    if (Damage(damage) == Damage::Unreadable && !handedOver && canStillRead(QDir(sfx).filePath(file)))
        QSKIP("This user reads files without read permission (root): the fault runs of the real program cover "
              "this case as an unprivileged user.");
    WorkingDirectory inScratch(scratch.path());
    QVERIFY(inScratch.changed);
    playLevelSilently(level, file, handedOver);
}

void SoundFaultTest::playsOnWithoutTheSoundFolder_data()
{
    QTest::addColumn<int>("level");
    for (int level = 1; level <= 4; ++level)
        QTest::newRow(qPrintable(QStringLiteral("level %1").arg(level))) << level;
}

// A working directory without Sfx/ leaves every level silent but playing.
void SoundFaultTest::playsOnWithoutTheSoundFolder()
{
    QFETCH(int, level);
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    WorkingDirectory inScratch(scratch.path());
    QVERIFY(inScratch.changed);
    QVERIFY(!QFileInfo::exists(QStringLiteral("Sfx")));
    playLevelSilently(level, QString(), false);
}

// Plays the level with its fire key held and one enemy destroyed. The sound
// objects are asked to play all the same; a sound made without a file shows
// as a request without a file name.
void SoundFaultTest::playLevelSilently(int level, const QString &damagedFile, bool handedOver)
{
    RecordingProbe probe;
    MainWindow w;
    w.startGame(level);
    QCOMPARE(w.screen(), Screen::Play);
    // The vanishing sound needs a kill.
    w.enemies[0] = Enemy { w.enemySmallPixmap, w.enemySmallHitPixmap, true, DoomedEnemyColumn,
        beamLineOf(w) - DoomedEnemyRowAboveBeam, SmallEnemyHitPoints, SmallEnemySize };
    pressKey(w, Qt::Key_Space);
    const int goalAtStart = w.goal;

    QTRY_VERIFY_WITH_TIMEOUT(framesSince(w, goalAtStart) >= FramesToPlay, FrameTimeoutMilliseconds);
    QCOMPARE(w.screen(), Screen::Play);
    QVERIFY2(brokenInvariant(w).isEmpty(), qPrintable(brokenInvariant(w)));
    QVERIFY(!w.enemies[0].alive);
    QCOMPARE(shownFrame(w).pixelColor(HealthBarTopEdge), HealthBarOutline);
    const QString heard = probe.events.join(QStringLiteral(", "));
    const QString role
        = damagedFile.endsWith(QLatin1String(".mp3")) ? QStringLiteral("music ") : QStringLiteral("effect ");
    if (damagedFile.isEmpty()) {
        const QStringList withoutFile
            = { QStringLiteral("music "), QStringLiteral("effect "), QStringLiteral("stop"), QStringLiteral("play") };
        for (const QString &request : probe.events)
            QVERIFY2(withoutFile.contains(request), qPrintable(heard));
        QVERIFY2(probe.events.contains(QStringLiteral("music ")), qPrintable(heard));
    } else if (handedOver) {
        QVERIFY2(probe.events.contains(role + damagedFile), qPrintable(heard));
    } else {
        QVERIFY2(!probe.events.contains(role + damagedFile), qPrintable(heard));
        QVERIFY2(probe.events.contains(role), qPrintable(heard));
    }
    releaseKey(w, Qt::Key_Space);
}

QTEST_MAIN(SoundFaultTest)
#include "tst_soundfaults.moc"

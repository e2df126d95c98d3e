// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow.h"
#include "scratchfiles.h"
#include "soundfiles.h"
#include "wavfiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QtTest>
#include <chrono>
#include <fcntl.h>
#include <future>
#include <phonon/MediaSource>
#include <sys/stat.h>
#include <unistd.h>

namespace {
using namespace WavFile;

// Reading a whole effect takes milliseconds; waiting for a FIFO's writer lasts for ever.
constexpr int SnapshotReturnSeconds = 5;

// An odd chunk whose pad byte and the next chunk's id read "data" one byte
// early, with a size, 1279, far past the end of the file; read by the RIFF
// rule it is a whole file.
QByteArray padStartingADataHeader()
{
    const QByteArray padThenFakeId = QByteArray("d") + QByteArray("ata\xff", 4);
    QByteArray chunks = format() + QByteArray("LIST") + littleEndian(7) + QByteArray("INFOabc") + padThenFakeId;
    chunks += littleEndian(4) + QByteArray(4, '\0') + data();
    return riff(chunks);
}

// Opening a FIFO for reading waits for a writer; a reader stuck there is let
// through by one that comes and goes.
void releaseReaders(const QString &fifo)
{
    const int writer = open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0)
        close(writer);
}

// Takes an effect's copy on a thread of its own, so that a check that opens a
// FIFO and waits for it fails the test instead of hanging it.
std::unique_ptr<QTemporaryFile> snapshotWithin(const QString &path, bool &returned)
{
    QThread *testThread = QThread::currentThread();
    auto taking = std::async(std::launch::async, [&path, testThread] {
        QTemporaryFile *snapshot = SoundFiles::takeSnapshot(path);
        if (snapshot)
            snapshot->moveToThread(testThread);
        return snapshot;
    });
    returned = taking.wait_for(std::chrono::seconds(SnapshotReturnSeconds)) == std::future_status::ready;
    if (!returned)
        releaseReaders(path);
    return std::unique_ptr<QTemporaryFile>(taking.get());
}

// The kinds of file that can stand where a sound file is expected.
enum class Kind { Whole, Missing, Folder, Fifo, LinkToWhole, DanglingLink, LinkToDevZero };

bool make(Kind kind, const QString &path)
{
    const QString aside = path + QStringLiteral(".whole");
    switch (kind) {
    case Kind::Whole:
        return writeFile(path, whole());
    case Kind::Missing:
        return true;
    case Kind::Folder:
        return QDir().mkdir(path);
    case Kind::Fifo:
        return mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    case Kind::LinkToWhole:
        return writeFile(aside, whole()) && QFile::link(aside, path);
    case Kind::DanglingLink:
        return QFile::link(path + QStringLiteral(".gone"), path);
    case Kind::LinkToDevZero:
        return QFile::link(QStringLiteral("/dev/zero"), path);
    }
    return false;
}

void addKindRows()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("regular");
    QTest::newRow("regular file") << int(Kind::Whole) << true;
    QTest::newRow("link to a regular file") << int(Kind::LinkToWhole) << true;
    QTest::newRow("missing") << int(Kind::Missing) << false;
    QTest::newRow("folder") << int(Kind::Folder) << false;
    QTest::newRow("FIFO") << int(Kind::Fifo) << false;
    QTest::newRow("dangling link") << int(Kind::DanglingLink) << false;
    QTest::newRow("link to /dev/zero") << int(Kind::LinkToDevZero) << false;
}

// The current row's kind of file, named as an effect, in a scratch folder of its own.
struct EffectOfRowKind {
    EffectOfRowKind()
    {
        QFETCH(int, kind);
        made = scratch.isValid() && make(Kind(kind), path);
    }
    QTemporaryDir scratch;
    const QString path = scratch.filePath(QStringLiteral("Love.wav"));
    bool made = false;
};
}

class SoundFilesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void wavCheck_data();
    void wavCheck();
    void regularFile_data();
    void regularFile();
    void effectSnapshot_data();
    void effectSnapshot();
    void effectSizeLimit_data();
    void effectSizeLimit();
    void trackHandedOver_data();
    void trackHandedOver();
};

void SoundFilesTest::wavCheck_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("complete");
    QTest::newRow("format, then data") << whole() << true;
    QTest::newRow("no format") << riff(data()) << false;
    QTest::newRow("data before the format") << riff(data() + format()) << false;
    QTest::newRow("format shorter than PCM's") << riff(format(PcmFormatBytes - 2) + data()) << false;
    QTest::newRow("format longer than PCM's") << riff(format(PcmFormatBytes + 2) + data()) << true;
    QTest::newRow("even chunk before the format") << riff(chunk("LIST", "INFOab") + format() + data()) << true;
    QTest::newRow("even chunk before the data") << riff(format() + chunk("LIST", "INFOab") + data()) << true;
    QTest::newRow("odd chunk before the data, padded") << riff(format() + chunk("LIST", "INFOabc") + data()) << false;
    QTest::newRow("odd chunk before the data, pad byte missing")
        << riff(format() + chunk("LIST", "INFOabc", Pad::Missing) + data()) << false;
    QTest::newRow("odd chunk whose pad starts a data header") << padStartingADataHeader() << false;
    QTest::newRow("odd data, pad byte missing at the end")
        << riff(format() + data(Samples + '\x10', Pad::Missing)) << true;
    QTest::newRow("odd data with its pad byte") << riff(format() + data(Samples + '\x10')) << true;
    QTest::newRow("data cut short") << whole().chopped(1) << false;
    QTest::newRow("chunk before the data runs past the end")
        << riff(format() + QByteArray("LIST") + littleEndian(1000) + data()) << false;
    QTest::newRow("ends inside a chunk header") << riff(format()) + QByteArray("data") << false;
    QTest::newRow("no data at all") << riff(format()) << false;
    QTest::newRow("JUNK instead of RIFF") << whole().replace(0, 4, "JUNK") << false;
    QTest::newRow("RIFF of AVI, not WAVE") << whole().replace(8, 4, "AVI ") << false;
    QTest::newRow("RIFF header only") << whole().left(RiffHeaderBytes) << false;
    QTest::newRow("cut inside the RIFF header") << whole().left(RiffHeaderBytes - 1) << false;
    QTest::newRow("empty") << QByteArray() << false;
}

// Only a file whose format comes first and whose data is all there, read
// chunk by chunk as Qt's effect player reads it, is one the player can finish
// loading.
void SoundFilesTest::wavCheck()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, complete);
    QCOMPARE(SoundFiles::isCompleteWav(bytes), complete);
}

void SoundFilesTest::regularFile_data() { addKindRows(); }

void SoundFilesTest::regularFile()
{
    QFETCH(bool, regular);
    const EffectOfRowKind effect;
    QVERIFY(effect.made);
    QCOMPARE(SoundFiles::isRegularFile(effect.path), regular);
}

void SoundFilesTest::effectSnapshot_data() { addKindRows(); }

// An effect is copied only from a regular file, and without waiting on any
// other kind; the copy lies in the game's own folder, holds the bytes the file
// held and goes with its owner.
void SoundFilesTest::effectSnapshot()
{
    QFETCH(bool, regular);
    const EffectOfRowKind effect;
    QVERIFY(effect.made);
    bool returned = false;
    std::unique_ptr<QTemporaryFile> snapshot = snapshotWithin(effect.path, returned);
    QVERIFY2(returned, "the check waited for a writer");
    QCOMPARE(bool(snapshot), regular);
    if (!snapshot)
        return;
    const QString copy = snapshot->fileName();
    QCOMPARE(QFileInfo(copy).absolutePath(), QFileInfo(SoundFiles::snapshotFolder()).absoluteFilePath());
    QVERIFY(QFileInfo(copy).fileName().startsWith(QLatin1String("Love-")));
    QCOMPARE(contentsOf(copy), whole());
    snapshot.reset();
    QVERIFY(!QFileInfo::exists(copy));
}

void SoundFilesTest::effectSizeLimit_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<bool>("taken");
    QTest::newRow("exactly the largest effect") << SoundFiles::LargestEffectBytes << true;
    // Two bytes over, so that the data stays even-sized and only the size counts.
    QTest::newRow("two bytes over") << SoundFiles::LargestEffectBytes + 2 << false;
}

void SoundFilesTest::effectSizeLimit()
{
    QFETCH(qint64, bytes);
    QFETCH(bool, taken);
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    const QString path = scratch.filePath(QStringLiteral("Vanish.wav"));
    QVERIFY(writeOfSize(path, bytes));
    std::unique_ptr<QTemporaryFile> snapshot(SoundFiles::takeSnapshot(path));
    QCOMPARE(bool(snapshot), taken);
}

void SoundFilesTest::trackHandedOver_data() { addKindRows(); }

// The music player is handed a track only when it is a regular file; any
// other leaves the level silent.
void SoundFilesTest::trackHandedOver()
{
    QFETCH(int, kind);
    QFETCH(bool, regular);
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    QVERIFY(QDir(scratch.path()).mkdir(QStringLiteral("Sfx")));
    QVERIFY(make(Kind(kind), scratch.filePath(QStringLiteral("Sfx/Sorlabelles.mp3"))));
    WorkingDirectory inScratch(scratch.path());
    QVERIFY(inScratch.changed);
    MainWindow w;
    w.startGame(1);
    QCOMPARE(w.musicSource->type() != Phonon::MediaSource::Empty, regular);
}

QTEST_MAIN(SoundFilesTest)
#include "tst_soundfiles.moc"

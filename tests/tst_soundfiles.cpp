// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow.h"
#include "scratchfiles.h"
#include "soundfiles.h"
#include "wavfiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <future>
#include <phonon/MediaSource>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {
using namespace WavFile;

// Reading a whole effect takes milliseconds; waiting for a FIFO's writer lasts for ever.
constexpr int CopyReturnSeconds = 5;
// Copies taken while a WAV file and a FIFO swap names: a check by name and an
// open after it met the FIFO within the first few.
constexpr int SwapRaceCopies = 1000;
// A thousand copies take well under a second; a copy stuck on the FIFO never returns.
constexpr int SwapRaceSeconds = 10;
// How often a stuck reader is let through once the test has given up on it.
constexpr int ReleaseMilliseconds = 10;
// Smaller than any whole effect: a process held to files of this size can make no copy.
constexpr rlim_t TinyFileBytes = 16;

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

// Exchanges what two names lead to, atomically and over and over, on a thread of
// its own, for as long as it lives: a check by the name and an open by the same
// name may then meet different files.
class NameSwapper {
public:
    NameSwapper(const QString &one, const QString &other)
        : one(QFile::encodeName(one))
        , other(QFile::encodeName(other))
        , thread([this] { swapUntilStopped(); })
    {
    }
    ~NameSwapper() { stop(); }
    NameSwapper(const NameSwapper &) = delete;
    NameSwapper &operator=(const NameSwapper &) = delete;

    void stop()
    {
        running = false;
        if (thread.joinable())
            thread.join();
    }
    int swaps() const { return swapCount; }

private:
    void swapUntilStopped()
    {
        while (running) {
            if (renameat2(AT_FDCWD, one.constData(), AT_FDCWD, other.constData(), RENAME_EXCHANGE) != 0)
                return;
            ++swapCount;
        }
    }

    const QByteArray one;
    const QByteArray other;
    std::atomic<bool> running { true };
    std::atomic<int> swapCount { 0 };
    std::thread thread;
};

// Takes an effect's copy on a thread of its own, so that a check that opens a
// FIFO and waits for it fails the test instead of hanging it.
std::unique_ptr<SoundFiles::EffectCopy> copyWithin(const QString &path, bool &returned)
{
    QThread *testThread = QThread::currentThread();
    auto taking = std::async(std::launch::async, [&path, testThread] {
        SoundFiles::EffectCopy *copy = SoundFiles::EffectCopy::take(path);
        if (copy)
            copy->moveToThread(testThread);
        return copy;
    });
    returned = taking.wait_for(std::chrono::seconds(CopyReturnSeconds)) == std::future_status::ready;
    if (!returned)
        releaseReaders(path);
    return std::unique_ptr<SoundFiles::EffectCopy>(taking.get());
}

// Holds the process to files of a few bytes while it lives, as a full disk or
// a tight `ulimit -f` would: no file, not even one in memory, can then take a
// whole effect. The signal such a write raises is ignored, so the write just fails.
class TinyFileLimit {
public:
    TinyFileLimit()
    {
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        limited = getrlimit(RLIMIT_FSIZE, &previous) == 0;
        rlimit tiny = previous;
        tiny.rlim_cur = TinyFileBytes;
        limited = limited && setrlimit(RLIMIT_FSIZE, &tiny) == 0;
    }
    ~TinyFileLimit()
    {
        if (limited)
            setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);
    }
    TinyFileLimit(const TinyFileLimit &) = delete;
    TinyFileLimit &operator=(const TinyFileLimit &) = delete;
    bool limited = false;

private:
    rlimit previous = {};
    void (*previousHandler)(int) = SIG_DFL;
};

// How an effect's copy came out where /proc shows nothing, told by a child's exit status.
enum WithoutProc { CopyInMemory = 1, OriginalPlayed, NoCopy, NoPrivateMounts };

// In a child of its own, hides /proc under an empty folder, as a bare chroot
// has it, and takes the effect's copy there.
int copyWithoutProc(const QString &original)
{
    if (unshare(CLONE_NEWNS) != 0 && unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
        return NoPrivateMounts;
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
        || mount("none", "/proc", "tmpfs", 0, nullptr) != 0)
        return NoPrivateMounts;
    const std::unique_ptr<SoundFiles::EffectCopy> copy(SoundFiles::EffectCopy::take(original));
    if (!copy)
        return NoCopy;
    return copy->isPrivate() ? CopyInMemory : copy->path() == original ? OriginalPlayed : NoCopy;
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
    void effectCopy_data();
    void effectCopy();
    void effectCopyOfEachShape_data();
    void effectCopyOfEachShape();
    void effectCopyWhileAnotherFileTakesItsName_data();
    void effectCopyWhileAnotherFileTakesItsName();
    void effectCopyOfALongName_data();
    void effectCopyOfALongName();
    void effectReadNoFurtherThanItsSize();
    void effectCopyCannotBeChanged();
    void originalPlaysWithoutProc();
    void originalPlaysWhenNoCopyCanBeMade();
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
    QTest::newRow("empty data that ends the file") << riff(format() + data(QByteArray())) << true;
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

void SoundFilesTest::effectCopy_data() { addKindRows(); }

// An effect is copied only from a regular file, and without waiting on any
// other kind; the copy lives in the game's memory, not in any folder, holds
// the bytes the file held and goes with its owner.
void SoundFilesTest::effectCopy()
{
    QFETCH(bool, regular);
    const EffectOfRowKind effect;
    QVERIFY(effect.made);
    bool returned = false;
    std::unique_ptr<SoundFiles::EffectCopy> copy = copyWithin(effect.path, returned);
    QVERIFY2(returned, "the check waited for a writer");
    QCOMPARE(bool(copy), regular);
    if (!copy)
        return;
    QVERIFY(copy->isPrivate());
    const QString path = copy->path();
    QVERIFY2(path.startsWith(QLatin1String("/proc/self/fd/")), qPrintable(path));
    const QString held = QFileInfo(path).symLinkTarget();
    QVERIFY2(held.contains(QLatin1String("memfd:aerolume-effect")), qPrintable(held));
    QCOMPARE(contentsOf(path), whole());
    copy.reset();
    QVERIFY(QFileInfo(path).symLinkTarget() != held);
}

void SoundFilesTest::effectCopyOfEachShape_data() { wavCheck_data(); }

// Read from a file, each shape the check knows gives a copy exactly when it
// is complete, and the copy holds the file's bytes.
void SoundFilesTest::effectCopyOfEachShape()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, complete);
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    const QString path = scratch.filePath(QStringLiteral("Love.wav"));
    QVERIFY(writeFile(path, bytes));
    const std::unique_ptr<SoundFiles::EffectCopy> copy(SoundFiles::EffectCopy::take(path));
    QCOMPARE(bool(copy), complete);
    if (copy)
        QCOMPARE(contentsOf(copy->path()), bytes);
}

void SoundFilesTest::effectCopyWhileAnotherFileTakesItsName_data()
{
    QTest::addColumn<bool>("fifo");
    QTest::newRow("a FIFO") << true;
    QTest::newRow("the file cut short") << false;
}

// Another file that takes the effect file's place at any moment, between a
// look at the file and its open, or between the check of its bytes and the
// copy, is refused without a wait; every copy taken holds the whole file.
void SoundFilesTest::effectCopyWhileAnotherFileTakesItsName()
{
    QFETCH(bool, fifo);
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    const QString path = scratch.filePath(QStringLiteral("Love.wav"));
    const QString other = scratch.filePath(QStringLiteral("Love.other"));
    QVERIFY(writeFile(path, whole()));
    QVERIFY(fifo ? mkfifo(QFile::encodeName(other).constData(), 0600) == 0 : writeFile(other, whole().chopped(1)));
    std::atomic<bool> giveUp { false };
    NameSwapper swapper(path, other);
    auto taking = std::async(std::launch::async, [&path, &giveUp] {
        int wholeCopies = 0;
        for (int copies = 0; copies < SwapRaceCopies && !giveUp; ++copies) {
            const std::unique_ptr<SoundFiles::EffectCopy> copy(SoundFiles::EffectCopy::take(path));
            if (copy && contentsOf(copy->path()) != whole())
                return -1;
            wholeCopies += bool(copy);
        }
        return wholeCopies;
    });
    const bool returned = taking.wait_for(std::chrono::seconds(SwapRaceSeconds)) == std::future_status::ready;
    giveUp = true;
    swapper.stop();
    while (taking.wait_for(std::chrono::milliseconds(ReleaseMilliseconds)) != std::future_status::ready) {
        releaseReaders(path);
        releaseReaders(other);
    }
    QVERIFY2(
        returned, qPrintable(QStringLiteral("a copy waited for the FIFO's writer, %1 swaps in").arg(swapper.swaps())));
    const int wholeCopies = taking.get();
    QVERIFY2(wholeCopies >= 0, "a copy held other bytes than those checked");
    QVERIFY2(swapper.swaps() > 0, "the names were never exchanged");
    qInfo("%d of %d copies taken, %d swaps", wholeCopies, SwapRaceCopies, swapper.swaps());
}

void SoundFilesTest::effectCopyOfALongName_data()
{
    QTest::addColumn<int>("nameBytes");
    QTest::newRow("249 bytes") << 249;
    QTest::newRow("250 bytes") << 250;
    QTest::newRow("255 bytes, the longest a name can be") << 255;
}

// However long the effect file's name, its copy is made.
void SoundFilesTest::effectCopyOfALongName()
{
    QFETCH(int, nameBytes);
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    const QString suffix = QStringLiteral(".wav");
    const QString path = scratch.filePath(QString(nameBytes - suffix.size(), QLatin1Char('L')) + suffix);
    QVERIFY(writeFile(path, whole()));
    const std::unique_ptr<SoundFiles::EffectCopy> copy(SoundFiles::EffectCopy::take(path));
    QVERIFY(copy);
    QVERIFY(copy->isPrivate());
    QCOMPARE(contentsOf(copy->path()), whole());
}

// A file read on past the size it had when it was opened could hold anything
// and be of any length. The files of /proc show the case every time: each is
// a regular file of size 0 that reads on.
void SoundFilesTest::effectReadNoFurtherThanItsSize()
{
    const QString growing = QStringLiteral("/proc/self/status");
    QVERIFY(SoundFiles::isRegularFile(growing));
    QCOMPARE(QFileInfo(growing).size(), qint64(0));
    QVERIFY(!contentsOf(growing).isEmpty());
    QCOMPARE(SoundFiles::readEffect(growing), QByteArray());
}

// Whoever reaches the copy by its path, the game itself included, can neither
// write into it nor cut it short.
void SoundFilesTest::effectCopyCannotBeChanged()
{
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    const QString original = scratch.filePath(QStringLiteral("Love.wav"));
    QVERIFY(writeFile(original, whole()));
    std::unique_ptr<SoundFiles::EffectCopy> copy(SoundFiles::EffectCopy::take(original));
    QVERIFY(copy && copy->isPrivate());
    QFile writer(copy->path());
    if (writer.open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
        QCOMPARE(writer.write("JUNK"), qint64(-1));
        QVERIFY(!writer.resize(RiffHeaderBytes));
        writer.close();
    }
    QVERIFY(!QFile(copy->path()).open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(contentsOf(copy->path()), whole());
}

// A system that lets the game make no file at all, not even in memory, still
// hears the effect: the player is given the original, once it passed the check.
void SoundFilesTest::originalPlaysWhenNoCopyCanBeMade()
{
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    const QString original = scratch.filePath(QStringLiteral("Love.wav"));
    const QString broken = scratch.filePath(QStringLiteral("Vanish.wav"));
    QVERIFY(writeFile(original, whole()));
    QVERIFY(writeFile(broken, whole().chopped(1)));
    std::unique_ptr<SoundFiles::EffectCopy> copy;
    std::unique_ptr<SoundFiles::EffectCopy> brokenCopy;
    {
        const TinyFileLimit limit;
        QVERIFY(limit.limited);
        copy.reset(SoundFiles::EffectCopy::take(original));
        brokenCopy.reset(SoundFiles::EffectCopy::take(broken));
    }
    QVERIFY(copy);
    QVERIFY(!copy->isPrivate());
    QCOMPARE(copy->path(), original);
    QVERIFY(!brokenCopy);
}

// Without /proc the player could not reach the copy by its path: the checked
// original plays instead.
void SoundFilesTest::originalPlaysWithoutProc()
{
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    const QString original = scratch.filePath(QStringLiteral("Love.wav"));
    QVERIFY(writeFile(original, whole()));
    const pid_t child = fork();
    if (child == 0)
        _exit(copyWithoutProc(original));
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    QVERIFY2(WIFEXITED(status), qPrintable(QString::number(status)));
    if (WEXITSTATUS(status) == NoPrivateMounts)
        QSKIP("This system lets the test hide /proc in no mount namespace of its own.");
    QCOMPARE(WEXITSTATUS(status), int(OriginalPlayed));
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
    std::unique_ptr<SoundFiles::EffectCopy> copy(SoundFiles::EffectCopy::take(path));
    QCOMPARE(bool(copy), taken);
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

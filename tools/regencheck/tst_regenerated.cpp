// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The committed pictures, icons, sounds and font are exactly what tools/ makes,
// on any x86-64 CPU. Both generator scripts write a fresh copy into a scratch
// folder, which must hold the same files with the same content. Then the
// generators run again where the CPU-dependent paths of Qt and glibc go
// another way: with Qt's SSE4.1 code switched off, and on QEMU's software CPUs,
// which stand in for the vendors this machine is not. Pictures are compared by
// their decoded pixels, since another zlib may pack the same pixels
// differently; everything else byte for byte (lame encodes the same samples to
// the same MP3). No run allows any tolerance, but one: the committed pictures
// are made with one Qt (ArtQtMajor). Built with another, whose raster and
// scaling code rounds a few pixels the other way (Qt 6: one to four pixels of
// a picture, by one to seven steps in a channel), at most one pixel in a
// thousand may differ, and each picture that does is reported.
#include <QDir>
#include <QImageReader>
#include <QProcess>
#include <QtTest>

#include <memory>
#include <vector>

namespace {
const QString SourceDir = QStringLiteral(AEROLUME_SOURCE_DIR);
// Kept after the run, so that a failing file can be looked at.
const QString ScratchDir = QStringLiteral(AEROLUME_REGENERATED_DIR);
// Empty when the build found no QEMU: then only the native runs take place.
const QString QemuProgram = QStringLiteral(AEROLUME_QEMU_X86_64);

// The folders the generators fill completely, relative to the project root.
const char *const GeneratedFolders[] = { "res/Img", "res/icons", "res/Fonts", "Sfx" };
// Generated files that share their folder with files written by hand.
const char *const GeneratedFiles[] = { "LICENSES/OFL-1.1.txt" };
const char DisplayFont[] = "res/Fonts/penwhirl.ttf";

constexpr int ArtQtMajor = AEROLUME_ART_QT_MAJOR;
constexpr int OtherQtDifferingPerMille = 1;
constexpr int DifferingPerMille = QT_VERSION_MAJOR == ArtQtMajor ? 0 : OtherQtDifferingPerMille;

// Which committed files a run makes again.
enum class Coverage { Everything, Pictures, PicturesAndEffects };

// One way of making the files. The full run goes through the scripts, as a
// developer does; the others start the generators themselves, because a
// program under QEMU that starts another one leaves the software CPU.
struct Run {
    const char *name; // the scratch sub-folder and the rows' prefix
    Coverage coverage;
    const char *qemuCpu; // nullptr: this machine's own CPU
    const char *noCpuFeatures; // QT_NO_CPU_FEATURE, or nullptr
};
const Run ScriptRun { "native", Coverage::Everything, nullptr, nullptr };
const Run OtherRuns[] = {
    // Qt's integer paths, as on a CPU without SSE4.1.
    { "no-sse4.1", Coverage::Pictures, nullptr, "sse4.1" },
    // A software CPU with every extension QEMU has (AVX2 and FMA, no AVX-512),
    // whose approximate SIMD instructions round unlike either vendor's.
    { "qemu-max", Coverage::PicturesAndEffects, "max", nullptr },
    // SSE4.1 without AVX or FMA: Qt's SSE4.1 paths alone, glibc's maths without FMA.
    { "qemu-nehalem", Coverage::PicturesAndEffects, "Nehalem", nullptr },
};

struct Generator {
    const char *script;
    const char *target; // relative to the run's scratch folder
};
const Generator Scripts[] = {
    { "tools/artgen/make-art.sh", "" },
    { "tools/sfxgen/make-sounds.sh", "Sfx" },
};

struct Launch {
    QString label;
    QString program;
    QStringList arguments;
};

std::vector<const Run *> runsOnThisMachine()
{
    std::vector<const Run *> runs { &ScriptRun };
    for (const Run &run : OtherRuns)
        if (run.qemuCpu == nullptr || !QemuProgram.isEmpty())
            runs.push_back(&run);
    return runs;
}

QString sourcePath(const QString &relative) { return SourceDir + QLatin1Char('/') + relative; }

QString scratchPath(const Run &run, const QString &relative)
{
    return ScratchDir + QLatin1Char('/') + QLatin1String(run.name) + QLatin1Char('/') + relative;
}

QStringList fileNames(const QString &folder) { return QDir(folder).entryList(QDir::Files, QDir::Name); }

bool isPicture(const QString &path)
{
    return path.endsWith(QLatin1String(".png")) || path.endsWith(QLatin1String(".ico"));
}

bool isEffect(const QString &path) { return path.endsWith(QLatin1String(".wav")); }

bool covers(const Run &run, const QString &file)
{
    switch (run.coverage) {
    case Coverage::Everything:
        return true;
    case Coverage::Pictures:
        return isPicture(file);
    case Coverage::PicturesAndEffects:
        return isPicture(file) || isEffect(file);
    }
    return false;
}

// The committed files that the generators make, relative to the project root.
QStringList generatedFiles()
{
    QStringList files;
    for (const char *folder : GeneratedFolders)
        for (const QString &name : fileNames(sourcePath(QLatin1String(folder))))
            files << QLatin1String(folder) + QLatin1Char('/') + name;
    for (const char *file : GeneratedFiles)
        files << QLatin1String(file);
    return files;
}

// The generator programs, built with the test, run by themselves: artgen
// paints into res/ with the committed font, sfxgen writes only the effects.
QVector<Launch> programLaunches(const Run &run)
{
    QVector<Launch> launches = {
        { QStringLiteral("artgen"), qEnvironmentVariable("ARTGEN"), { scratchPath(run, QStringLiteral("res")) } },
    };
    if (run.coverage == Coverage::PicturesAndEffects)
        launches.append({ QStringLiteral("sfxgen"), qEnvironmentVariable("SFXGEN"),
            { QStringLiteral("--effects-only"), scratchPath(run, QStringLiteral("Sfx")) } });
    if (run.qemuCpu) {
        for (Launch &launch : launches) {
            launch.arguments.prepend(launch.program);
            launch.arguments.prepend(QLatin1String(run.qemuCpu));
            launch.arguments.prepend(QStringLiteral("-cpu"));
            launch.program = QemuProgram;
        }
    }
    return launches;
}

QVector<Launch> launches(const Run &run)
{
    if (run.coverage != Coverage::Everything)
        return programLaunches(run);
    QVector<Launch> scripts;
    for (const Generator &generator : Scripts)
        scripts.append({ QLatin1String(generator.script), QStringLiteral("sh"),
            { sourcePath(QLatin1String(generator.script)), scratchPath(run, QLatin1String(generator.target)) } });
    return scripts;
}

// Folders and the font that a generator started by itself expects to find.
bool prepare(const Run &run)
{
    if (!QDir().mkpath(scratchPath(run, QStringLiteral("res/Fonts")))
        || !QDir().mkpath(scratchPath(run, QStringLiteral("Sfx"))))
        return false;
    if (run.coverage == Coverage::Everything)
        return true;
    return QFile::copy(sourcePath(QLatin1String(DisplayFont)), scratchPath(run, QLatin1String(DisplayFont)));
}

// Every image in the file: an icon file holds several.
QVector<QImage> decodedImages(const QString &path)
{
    QImageReader reader(path);
    QVector<QImage> images;
    do {
        const QImage image = reader.read();
        if (image.isNull())
            break;
        images.append(image.convertToFormat(QImage::Format_ARGB32));
    } while (reader.jumpToNextImage());
    return images;
}

// Empty when no more pixels differ than DifferingPerMille allows (rounded
// up); those it allows are added to tolerated.
QString pixelDifference(const QImage &made, const QImage &committed, int &tolerated)
{
    if (made.size() != committed.size())
        return QStringLiteral("made %1x%2, committed %3x%4")
            .arg(made.width())
            .arg(made.height())
            .arg(committed.width())
            .arg(committed.height());
    int differing = 0;
    QPoint first;
    for (int y = 0; y < made.height(); ++y)
        for (int x = 0; x < made.width(); ++x)
            if (made.pixel(x, y) != committed.pixel(x, y) && differing++ == 0)
                first = QPoint(x, y);
    const qint64 pixels = qint64(made.width()) * made.height();
    if (differing <= (pixels * DifferingPerMille + 999) / 1000) {
        tolerated += differing;
        return QString();
    }
    return QStringLiteral("%1 pixels differ, the first at (%2, %3): made #%4, committed #%5")
        .arg(differing)
        .arg(first.x())
        .arg(first.y())
        .arg(made.pixel(first), 8, 16, QLatin1Char('0'))
        .arg(committed.pixel(first), 8, 16, QLatin1Char('0'));
}

QString byteDifference(const QByteArray &made, const QByteArray &committed)
{
    if (made == committed)
        return QString();
    const int common = qMin(made.size(), committed.size());
    int at = 0;
    while (at < common && made.at(at) == committed.at(at))
        ++at;
    return QStringLiteral("made %1 bytes, committed %2; they part at byte %3")
        .arg(made.size())
        .arg(committed.size())
        .arg(at);
}

bool readAll(const QString &path, QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bytes = file.readAll();
    return true;
}
} // namespace

class RegeneratedAssets : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void sameFiles_data();
    void sameFiles();
    void sameContent_data();
    void sameContent();
};

// Every run starts at once, side by side: the music takes the longest by far.
void RegeneratedAssets::initTestCase()
{
    QVERIFY(QDir(ScratchDir).removeRecursively());
    struct Started {
        QString label;
        std::unique_ptr<QProcess> process;
    };
    std::vector<Started> started;
    for (const Run *run : runsOnThisMachine()) {
        QVERIFY2(prepare(*run), run->name);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (run->noCpuFeatures)
            environment.insert(QStringLiteral("QT_NO_CPU_FEATURE"), QLatin1String(run->noCpuFeatures));
        for (const Launch &launch : launches(*run)) {
            started.push_back(
                { QLatin1String(run->name) + QLatin1String(": ") + launch.label, std::make_unique<QProcess>() });
            QProcess &process = *started.back().process;
            process.setProcessChannelMode(QProcess::MergedChannels);
            process.setProcessEnvironment(environment);
            process.start(launch.program, launch.arguments);
        }
    }
    bool allRan = true;
    for (Started &run : started) {
        run.process->waitForFinished(-1);
        const bool ran = run.process->exitStatus() == QProcess::NormalExit && run.process->exitCode() == 0;
        if (!ran)
            qWarning("%s failed:\n%s", qPrintable(run.label), run.process->readAll().constData());
        allRan = allRan && ran;
    }
    QVERIFY2(allRan, "a generator failed");
}

void RegeneratedAssets::sameFiles_data()
{
    QTest::addColumn<QString>("folder");
    for (const char *folder : GeneratedFolders)
        QTest::newRow(folder) << QString::fromLatin1(folder);
}

// Nothing is committed that no generator makes, and nothing made is left out.
void RegeneratedAssets::sameFiles()
{
    QFETCH(QString, folder);
    const QStringList committed = fileNames(sourcePath(folder));
    QVERIFY2(!committed.isEmpty(), qPrintable(folder));
    QCOMPARE(fileNames(scratchPath(ScriptRun, folder)), committed);
}

void RegeneratedAssets::sameContent_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("made");
    const QStringList files = generatedFiles();
    for (const Run *run : runsOnThisMachine())
        for (const QString &file : files)
            if (covers(*run, file))
                QTest::addRow("%s: %s", run->name, qPrintable(file)) << file << scratchPath(*run, file);
}

void RegeneratedAssets::sameContent()
{
    QFETCH(QString, file);
    QFETCH(QString, made);
    QVERIFY2(QFile::exists(made), "not made");
    if (isPicture(file)) {
        const QVector<QImage> committedImages = decodedImages(sourcePath(file));
        const QVector<QImage> madeImages = decodedImages(made);
        QVERIFY2(!committedImages.isEmpty(), "the committed picture does not decode");
        QCOMPARE(madeImages.size(), committedImages.size());
        int tolerated = 0;
        for (int i = 0; i < madeImages.size(); ++i) {
            const QString difference = pixelDifference(madeImages.at(i), committedImages.at(i), tolerated);
            QVERIFY2(difference.isEmpty(), qPrintable(difference));
        }
        if (tolerated > 0)
            qInfo("made with Qt %d, committed from Qt %d: %d pixel(s) differ", QT_VERSION_MAJOR, ArtQtMajor, tolerated);
    } else {
        QByteArray committedBytes, madeBytes;
        QVERIFY(readAll(sourcePath(file), committedBytes));
        QVERIFY(readAll(made, madeBytes));
        const QString difference = byteDifference(madeBytes, committedBytes);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }
}

QTEST_GUILESS_MAIN(RegeneratedAssets)
#include "tst_regenerated.moc"

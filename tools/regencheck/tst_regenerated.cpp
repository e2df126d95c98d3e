// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The committed pictures, icons, sounds and font are exactly what tools/ makes,
// from any compiler on any x86-64 CPU. Both generator scripts write a fresh
// copy into a scratch folder, which must hold the same files with the same
// content, and leave nothing in the temporary folder. They do it again with
// the generators built by Clang, and the effects alone once more. Then the
// generators run again where the CPU-dependent paths of Qt and glibc go
// another way: with Qt's SSE4.1 code switched off, and on QEMU's software CPUs,
// which stand in for the vendors this machine is not. Pictures are compared by
// their decoded pixels, since another zlib may pack the same pixels
// differently; everything else byte for byte (lame encodes the same samples to
// the same MP3). No x86-64 run allows any tolerance.
//
// A cross build compares what its own generators made under QEMU, started
// before this test by CTest, with a bound on the pictures (see CrossPictures).
//
// The committed pictures are made with one Qt (ArtQtMajor). Built with another,
// whose raster and scaling code rounds a few pixels the other way (Qt 6: one
// to four pixels of a picture, by one to seven steps in a channel), at most one
// pixel in a thousand may differ, and each picture that does is reported.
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
// Empty when the build found no Clang: then only this build's generators run.
const QString ClangArtgen = QStringLiteral(AEROLUME_CLANG_ARTGEN);
const QString ClangSfxgen = QStringLiteral(AEROLUME_CLANG_SFXGEN);
// The architecture a cross build is for, empty in a native build.
const char CrossRunName[] = AEROLUME_CROSS_RUN;
const bool CrossBuild = CrossRunName[0] != '\0';

// The folders the generators fill completely, relative to the project root.
const char *const GeneratedFolders[] = { "res/Img", "res/icons", "res/Fonts", "Sfx" };
// Generated files that share their folder with files written by hand.
const char *const GeneratedFiles[] = { "LICENSES/OFL-1.1.txt" };
const char DisplayFont[] = AEROLUME_DISPLAY_FONT;

// The kinds of committed file, as a run covers them.
enum Kind : unsigned {
    Pictures = 1,
    Effects = 2,
    Music = 4,
    // The font, its licence and the icons' resource script, which make-art.sh
    // writes besides artgen's pictures.
    ArtExtras = 8,
    Everything = Pictures | Effects | Music | ArtExtras,
};

// Which generators a run starts: those of this build, made by its own
// compiler, or those Clang built on the side.
enum class Build { Own, Clang };

// How a run starts the generators: through the scripts, as a developer does,
// or by themselves, because a program under QEMU that starts another one
// leaves the software CPU; in a cross build CTest has started them already.
enum class Start { Scripts, Programs, BeforeTheTest };

// How far a run's pictures may stray from the committed ones.
struct PictureTolerance {
    double share; // of a picture's pixels that may differ
    int step; // the most a channel of one may differ by
};
const PictureTolerance Exact { 0.0, 0 };
constexpr int ArtQtMajor = AEROLUME_ART_QT_MAJOR;
const PictureTolerance OtherQt { 0.001, 255 };
// What an x86-64 run of this build's Qt may differ by.
const PictureTolerance ThisQt = QT_VERSION_MAJOR == ArtQtMajor ? Exact : OtherQt;
// Qt's own aarch64 code rounds unlike its x86-64 code: QTransform::map differs
// in the last bit, which moves the antialiased edges of the heroes' shapes,
// and its radial gradients and smooth scaling differ by one step. Measured
// with Debian 12's Qt 5.15.8 under qemu-aarch64 7.2: 4,962 pixels of the 18
// pictures and icons differ, 4,819 of them by one step. The most of one
// picture is 2.3 % of Aurelle.png, the largest step 85 in Ombrel.png (an edge
// of the hero's cape). A picture painted with other shapes, colours or random
// draws differs in far more pixels or by more.
const PictureTolerance Arm64Pictures { 0.025, 96 };
// Qt's portable code, which s390x and armhf run where x86-64 runs its SSE
// code, rounds a few blended and scaled pixels the other way. Measured with
// Debian 12's Qt 5.15.8 under QEMU 7.2: on s390x 136 pixels differ, 135 of
// them by one step, the largest step 2 (Credits.png); on armhf 131 pixels,
// each by one step. The most of one picture is 0.04 % of aerolume-48.png on
// both.
const PictureTolerance PortableCodePictures { 0.001, 4 };
// The bound of each architecture a cross build is for, by CMake's name of its
// processor.
const struct {
    const char *processor;
    PictureTolerance tolerance;
} CrossPictures[] = {
    { "aarch64", Arm64Pictures },
    { "s390x", PortableCodePictures },
    { "arm", PortableCodePictures },
};

// A processor with no bound of its own is held to no tolerance: its
// measurement is to be made and written above.
PictureTolerance crossPictures()
{
    for (const auto &bound : CrossPictures)
        if (qstrcmp(bound.processor, CrossRunName) == 0)
            return bound.tolerance;
    return Exact;
}

// One way of making the files.
struct Run {
    const char *name; // the scratch sub-folder and the rows' prefix
    unsigned coverage; // the kinds of file made again
    Start start;
    Build build;
    const char *qemuCpu; // nullptr: this machine's own CPU
    const char *noCpuFeatures; // QT_NO_CPU_FEATURE, or nullptr
    PictureTolerance tolerance;
};
const Run Runs[] = {
    { "native", Everything, Start::Scripts, Build::Own, nullptr, nullptr, ThisQt },
    { "clang", Everything, Start::Scripts, Build::Clang, nullptr, nullptr, ThisQt },
    { "effects-only", Effects, Start::Scripts, Build::Own, nullptr, nullptr, ThisQt },
    // Qt's integer paths, as on a CPU without SSE4.1.
    { "no-sse4.1", Pictures, Start::Programs, Build::Own, nullptr, "sse4.1", ThisQt },
    // A software CPU with every extension QEMU has (AVX2 and FMA, no AVX-512),
    // whose approximate SIMD instructions round unlike either vendor's.
    { "qemu-max", Pictures | Effects, Start::Programs, Build::Own, "max", nullptr, ThisQt },
    // SSE4.1 without AVX or FMA: Qt's SSE4.1 paths alone, glibc's maths without FMA.
    { "qemu-nehalem", Pictures | Effects, Start::Programs, Build::Own, "Nehalem", nullptr, ThisQt },
};
// The generators of a cross build, run by CTest before this test; the music
// would take hours under QEMU.
const Run CrossRun { CrossRunName, Pictures | Effects, Start::BeforeTheTest, Build::Own, nullptr, nullptr,
    crossPictures() };

struct Generator {
    const char *script;
    const char *target; // relative to the run's scratch folder
    unsigned kinds; // what the script writes
    const char *effectsOnlyOption; // makes it write the effects alone, or nullptr
};
const Generator Scripts[] = {
    { "tools/artgen/make-art.sh", "", Pictures | ArtExtras, nullptr },
    { "tools/sfxgen/make-sounds.sh", "Sfx", Effects | Music, "--effects-only" },
};

struct Launch {
    QString label;
    QString program;
    QStringList arguments;
};

bool canRun(const Run &run)
{
    if (run.qemuCpu && QemuProgram.isEmpty())
        return false;
    return run.build == Build::Own || !ClangArtgen.isEmpty();
}

std::vector<const Run *> runsOnThisMachine(Start start)
{
    if (CrossBuild)
        return start == Start::BeforeTheTest ? std::vector<const Run *> { &CrossRun } : std::vector<const Run *> {};
    std::vector<const Run *> runs;
    for (const Run &run : Runs)
        if (run.start == start && canRun(run))
            runs.push_back(&run);
    return runs;
}

std::vector<const Run *> runsOnThisMachine()
{
    std::vector<const Run *> runs = runsOnThisMachine(Start::Scripts);
    for (Start start : { Start::Programs, Start::BeforeTheTest })
        for (const Run *run : runsOnThisMachine(start))
            runs.push_back(run);
    return runs;
}

QString sourcePath(const QString &relative) { return SourceDir + QLatin1Char('/') + relative; }

QString scratchPath(const Run &run, const QString &relative)
{
    return ScratchDir + QLatin1Char('/') + QLatin1String(run.name) + QLatin1Char('/') + relative;
}

// The temporary folder of a script run, which must be empty when it ends.
QString temporaryFolder(const Run &run) { return ScratchDir + QLatin1String("/tmp-") + QLatin1String(run.name); }

QStringList fileNames(const QString &folder) { return QDir(folder).entryList(QDir::Files, QDir::Name); }

Kind kindOf(const QString &path)
{
    if (path.endsWith(QLatin1String(".png")) || path.endsWith(QLatin1String(".ppm"))
        || path.endsWith(QLatin1String(".ico")))
        return Pictures;
    if (path.endsWith(QLatin1String(".wav")))
        return Effects;
    if (path.endsWith(QLatin1String(".mp3")))
        return Music;
    return ArtExtras;
}

bool covers(const Run &run, const QString &file) { return run.coverage & kindOf(file); }

// What a failure tells the developer to run.
QString writtenAgainBy(const QString &file)
{
    for (const Generator &generator : Scripts)
        if (generator.kinds & kindOf(file))
            return QStringLiteral("%1 writes it again").arg(QLatin1String(generator.script));
    return QStringLiteral("no script writes it");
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
    if (run.coverage & Effects)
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

// The scripts that write what the run covers, each told to write no more.
QVector<Launch> scriptLaunches(const Run &run)
{
    QVector<Launch> scripts;
    for (const Generator &generator : Scripts) {
        if (!(generator.kinds & run.coverage))
            continue;
        QStringList arguments { sourcePath(QLatin1String(generator.script)) };
        if ((generator.kinds & ~run.coverage) && generator.effectsOnlyOption)
            arguments << QLatin1String(generator.effectsOnlyOption);
        arguments << scratchPath(run, QLatin1String(generator.target));
        scripts.append({ QLatin1String(generator.script), QStringLiteral("sh"), arguments });
    }
    return scripts;
}

QVector<Launch> launches(const Run &run)
{
    switch (run.start) {
    case Start::Scripts:
        return scriptLaunches(run);
    case Start::Programs:
        return programLaunches(run);
    case Start::BeforeTheTest:
        break;
    }
    return {};
}

// The scripts find their own runtime folder, and make their scratch files in a
// temporary folder of the run's own, to be looked into afterwards.
QProcessEnvironment environment(const Run &run)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (run.noCpuFeatures)
        environment.insert(QStringLiteral("QT_NO_CPU_FEATURE"), QLatin1String(run.noCpuFeatures));
    if (run.build == Build::Clang) {
        environment.insert(QStringLiteral("ARTGEN"), ClangArtgen);
        environment.insert(QStringLiteral("SFXGEN"), ClangSfxgen);
    }
    if (run.start == Start::Scripts) {
        environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        environment.insert(QStringLiteral("TMPDIR"), temporaryFolder(run));
    }
    return environment;
}

// Folders and the font that a generator started by itself expects to find.
bool prepare(const Run &run)
{
    if (run.start == Start::BeforeTheTest)
        return true;
    if (!QDir().mkpath(scratchPath(run, QStringLiteral("res/Fonts")))
        || !QDir().mkpath(scratchPath(run, QStringLiteral("Sfx"))))
        return false;
    if (run.start == Start::Scripts)
        return QDir().mkpath(temporaryFolder(run));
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

int largestStep(QRgb made, QRgb committed)
{
    return qMax(qMax(qAbs(qRed(made) - qRed(committed)), qAbs(qGreen(made) - qGreen(committed))),
        qMax(qAbs(qBlue(made) - qBlue(committed)), qAbs(qAlpha(made) - qAlpha(committed))));
}

// Empty when the pictures are the same within the tolerance.
// Those it allows are added to tolerated.
QString pixelDifference(const QImage &made, const QImage &committed, PictureTolerance tolerance, int &tolerated)
{
    if (made.size() != committed.size())
        return QStringLiteral("made %1x%2, committed %3x%4")
            .arg(made.width())
            .arg(made.height())
            .arg(committed.width())
            .arg(committed.height());
    int differing = 0;
    int step = 0;
    QPoint first;
    for (int y = 0; y < made.height(); ++y)
        for (int x = 0; x < made.width(); ++x)
            if (made.pixel(x, y) != committed.pixel(x, y)) {
                if (differing++ == 0)
                    first = QPoint(x, y);
                step = qMax(step, largestStep(made.pixel(x, y), committed.pixel(x, y)));
            }
    const qint64 pixels = qint64(made.width()) * made.height();
    if (differing <= tolerance.share * pixels && step <= tolerance.step) {
        tolerated += differing;
        return QString();
    }
    return QStringLiteral("%1 pixels differ (%2 allowed), by up to %3 steps (%4 allowed), the first at (%5, %6): "
                          "made #%7, committed #%8")
        .arg(differing)
        .arg(qint64(tolerance.share * pixels))
        .arg(step)
        .arg(tolerance.step)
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

private Q_SLOTS:
    void initTestCase();
    void sameFiles_data();
    void sameFiles();
    void nothingLeftBehind_data();
    void nothingLeftBehind();
    void sameContent_data();
    void sameContent();
};

// Every run starts at once, side by side: the music takes the longest by far.
void RegeneratedAssets::initTestCase()
{
    // A cross build's generators have run already, into the scratch folder.
    if (CrossBuild)
        return;
    QVERIFY(QDir(ScratchDir).removeRecursively());
    struct Started {
        QString label;
        std::unique_ptr<QProcess> process;
    };
    std::vector<Started> started;
    for (const Run *run : runsOnThisMachine()) {
        QVERIFY2(prepare(*run), run->name);
        for (const Launch &launch : launches(*run)) {
            started.push_back(
                { QLatin1String(run->name) + QLatin1String(": ") + launch.label, std::make_unique<QProcess>() });
            QProcess &process = *started.back().process;
            process.setProcessChannelMode(QProcess::MergedChannels);
            process.setProcessEnvironment(environment(*run));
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
    if (CrossBuild)
        QSKIP("a cross build makes only some of the files; its native build checks the lists");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QStringList>("committed");
    QTest::addColumn<QStringList>("made");
    for (const Run *run : runsOnThisMachine(Start::Scripts)) {
        for (const char *folder : GeneratedFolders) {
            QStringList committed;
            for (const QString &name : fileNames(sourcePath(QLatin1String(folder))))
                if (covers(*run, name))
                    committed << name;
            QTest::addRow("%s: %s", run->name, folder)
                << QString::fromLatin1(folder) << committed << fileNames(scratchPath(*run, QLatin1String(folder)));
        }
    }
}

// Nothing is committed that no generator makes, nothing made is left out, and a
// script asked for part of its files writes no others.
void RegeneratedAssets::sameFiles()
{
    QFETCH(QString, folder);
    QFETCH(QStringList, committed);
    QFETCH(QStringList, made);
    QVERIFY2(!fileNames(sourcePath(folder)).isEmpty(), "nothing committed");
    QStringList differences;
    for (const QString &name : made)
        if (!committed.contains(name))
            differences << QStringLiteral("%1 made, not committed").arg(name);
    for (const QString &name : committed)
        if (!made.contains(name))
            differences << QStringLiteral("%1 committed, not made (%2)").arg(name, writtenAgainBy(name));
    QVERIFY2(differences.isEmpty(), qPrintable(differences.join(QLatin1String("; "))));
}

void RegeneratedAssets::nothingLeftBehind_data()
{
    if (CrossBuild)
        QSKIP("a cross build starts no script");
    QTest::addColumn<QString>("folder");
    for (const Run *run : runsOnThisMachine(Start::Scripts))
        QTest::newRow(run->name) << temporaryFolder(*run);
}

// The scripts' scratch files, and the runtime folder Qt would make for itself
// without one of the user's own, are gone when they end.
void RegeneratedAssets::nothingLeftBehind()
{
    QFETCH(QString, folder);
    QVERIFY2(QDir(folder).exists(), "no temporary folder");
    const QStringList left
        = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    QVERIFY2(left.isEmpty(), qPrintable(left.join(QLatin1String(", "))));
}

void RegeneratedAssets::sameContent_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("made");
    QTest::addColumn<double>("share");
    QTest::addColumn<int>("step");
    const QStringList files = generatedFiles();
    for (const Run *run : runsOnThisMachine())
        for (const QString &file : files)
            if (covers(*run, file))
                QTest::addRow("%s: %s", run->name, qPrintable(file))
                    << file << scratchPath(*run, file) << run->tolerance.share << run->tolerance.step;
}

void RegeneratedAssets::sameContent()
{
    QFETCH(QString, file);
    QFETCH(QString, made);
    QFETCH(double, share);
    QFETCH(int, step);
    const QString writer = writtenAgainBy(file);
    QVERIFY2(QFile::exists(made), qPrintable(QLatin1String("not made; ") + writer));
    if (kindOf(file) == Pictures) {
        const QVector<QImage> committedImages = decodedImages(sourcePath(file));
        const QVector<QImage> madeImages = decodedImages(made);
        QVERIFY2(!committedImages.isEmpty(), "the committed picture does not decode");
        QVERIFY2(madeImages.size() == committedImages.size(),
            qPrintable(QLatin1String("another number of images; ") + writer));
        int tolerated = 0;
        for (int i = 0; i < madeImages.size(); ++i) {
            const QString difference
                = pixelDifference(madeImages.at(i), committedImages.at(i), { share, step }, tolerated);
            QVERIFY2(difference.isEmpty(), qPrintable(difference + QLatin1String("; ") + writer));
        }
        if (tolerated > 0)
            qInfo("made with Qt %d, committed from Qt %d: %d pixel(s) differ", QT_VERSION_MAJOR, ArtQtMajor, tolerated);
    } else {
        QByteArray committedBytes, madeBytes;
        QVERIFY(readAll(sourcePath(file), committedBytes));
        QVERIFY(readAll(made, madeBytes));
        const QString difference = byteDifference(madeBytes, committedBytes);
        QVERIFY2(difference.isEmpty(), qPrintable(difference + QLatin1String("; ") + writer));
    }
}

QTEST_GUILESS_MAIN(RegeneratedAssets)
#include "tst_regenerated.moc"

// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The committed pictures, icons, sounds and font are exactly what tools/ makes:
// both generator scripts write a fresh copy into a scratch folder, which must
// hold the same files with the same content. Pictures are compared by their
// decoded pixels, since another zlib may pack the same pixels differently;
// everything else byte for byte (lame encodes the same samples to the same MP3).
#include <QDir>
#include <QImageReader>
#include <QProcess>
#include <QtTest>

#include <memory>
#include <vector>

namespace {
const QString kSourceDir = QStringLiteral(AEROLUME_SOURCE_DIR);
// Kept after the run, so that a failing file can be looked at.
const QString kScratchDir = QStringLiteral(AEROLUME_REGENERATED_DIR);

// The folders the generators fill completely, relative to the project root.
const char *const kGeneratedFolders[] = { "res/Img", "res/icons", "res/Fonts", "Sfx" };
// Generated files that share their folder with files written by hand.
const char *const kGeneratedFiles[] = { "LICENSES/OFL-1.1.txt" };

struct Generator {
    const char *script;
    const char *target; // relative to the scratch folder
};
const Generator kGenerators[] = {
    { "tools/artgen/make-art.sh", "" },
    { "tools/sfxgen/make-sounds.sh", "Sfx" },
};

QString sourcePath(const QString &relative) { return kSourceDir + QLatin1Char('/') + relative; }

QString scratchPath(const QString &relative) { return kScratchDir + QLatin1Char('/') + relative; }

QStringList fileNames(const QString &folder) { return QDir(folder).entryList(QDir::Files, QDir::Name); }

bool isPicture(const QString &path)
{
    return path.endsWith(QLatin1String(".png")) || path.endsWith(QLatin1String(".ico"));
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

QString pixelDifference(const QImage &made, const QImage &committed)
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
    if (differing == 0)
        return QString();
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

// Both generators run side by side: the music takes the longest by far.
void RegeneratedAssets::initTestCase()
{
    QVERIFY(QDir(kScratchDir).removeRecursively());
    QVERIFY(QDir().mkpath(kScratchDir));
    std::vector<std::unique_ptr<QProcess>> runs;
    for (const Generator &generator : kGenerators) {
        runs.push_back(std::make_unique<QProcess>());
        runs.back()->setProcessChannelMode(QProcess::MergedChannels);
        runs.back()->start(QStringLiteral("sh"),
            { sourcePath(QLatin1String(generator.script)), scratchPath(QLatin1String(generator.target)) });
    }
    bool allRan = true;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        QProcess &run = *runs[i];
        run.waitForFinished(-1);
        const bool ran = run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0;
        if (!ran)
            qWarning("%s failed:\n%s", kGenerators[i].script, run.readAll().constData());
        allRan = allRan && ran;
    }
    QVERIFY2(allRan, "a generator failed");
}

void RegeneratedAssets::sameFiles_data()
{
    QTest::addColumn<QString>("folder");
    for (const char *folder : kGeneratedFolders)
        QTest::newRow(folder) << QString::fromLatin1(folder);
}

// Nothing is committed that no generator makes, and nothing made is left out.
void RegeneratedAssets::sameFiles()
{
    QFETCH(QString, folder);
    const QStringList committed = fileNames(sourcePath(folder));
    QVERIFY2(!committed.isEmpty(), qPrintable(folder));
    QCOMPARE(fileNames(scratchPath(folder)), committed);
}

void RegeneratedAssets::sameContent_data()
{
    QTest::addColumn<QString>("file");
    for (const char *folder : kGeneratedFolders)
        for (const QString &name : fileNames(sourcePath(QLatin1String(folder)))) {
            const QString file = QLatin1String(folder) + QLatin1Char('/') + name;
            QTest::newRow(qPrintable(file)) << file;
        }
    for (const char *file : kGeneratedFiles)
        QTest::newRow(file) << QString::fromLatin1(file);
}

void RegeneratedAssets::sameContent()
{
    QFETCH(QString, file);
    QVERIFY2(QFile::exists(scratchPath(file)), "not made");
    if (isPicture(file)) {
        const QVector<QImage> committed = decodedImages(sourcePath(file));
        const QVector<QImage> made = decodedImages(scratchPath(file));
        QVERIFY2(!committed.isEmpty(), "the committed picture does not decode");
        QCOMPARE(made.size(), committed.size());
        for (int i = 0; i < made.size(); ++i) {
            const QString difference = pixelDifference(made.at(i), committed.at(i));
            QVERIFY2(difference.isEmpty(), qPrintable(difference));
        }
    } else {
        QByteArray committed, made;
        QVERIFY(readAll(sourcePath(file), committed));
        QVERIFY(readAll(scratchPath(file), made));
        const QString difference = byteDifference(made, committed);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }
}

QTEST_GUILESS_MAIN(RegeneratedAssets)
#include "tst_regenerated.moc"

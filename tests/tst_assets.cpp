// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QtEndian>
#include <QtTest>
#include <cmath>

namespace {
// The kinds of transparency a picture may have; the value picks the branch that pictures() checks.
// It travels through the data table as an int, so the enum needs no metatype of its own.
enum class Look { Opaque, TransparentGround, Translucent };

QString picturePath(const char *name) { return QStringLiteral(":/prefix/Img/") + QLatin1String(name); }

int alphaAt(const QImage &image, int x, int y) { return qAlpha(image.pixel(x, y)); }

// Mean absolute difference of the colour channels between two columns.
double columnDistance(const QImage &image, int a, int b)
{
    double sum = 0;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb p = image.pixel(a, y), q = image.pixel(b, y);
        sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
    }
    // Rows are averaged but the three channels are added up, so the result runs from 0 to 765. A
    // picture that failed to load has no rows: the result is then NaN, which fails the comparison
    // in the seam test.
    return sum / image.height();
}

// Averages over visible pixels only, so the size of the transparent ground does not sway the
// result. A picture without visible pixels gives 0.
double meanLightness(const QImage &image)
{
    double sum = 0;
    int counted = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (alphaAt(image, x, y) > 0) {
                sum += QColor(image.pixel(x, y)).lightness();
                ++counted;
            }
    return counted ? sum / counted : 0;
}

// Fields may be filled although valid is false: valid needs a format chunk ahead of a data chunk
// that lies wholly within the file.
struct WavFacts {
    bool valid = false;
    int format = 0, channels = 0, bitsPerSample = 0, byteRate = 0;
    qint64 dataBytes = 0;
};

// Walks the chunks behind the 12-byte RIFF header, each an id of four bytes, a little-endian size
// of four bytes and a body, and stops at the first data chunk.
WavFacts readWav(const QByteArray &bytes)
{
    WavFacts facts;
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        return facts;
    bool haveFormat = false;
    for (int at = 12; at + 8 <= bytes.size();) {
        const QByteArray id = bytes.mid(at, 4);
        const quint32 size = qFromLittleEndian<quint32>(bytes.constData() + at + 4);
        const char *body = bytes.constData() + at + 8;
        // The last condition keeps the 16 bytes read below inside the buffer, whatever size the
        // chunk claims.
        if (id == "fmt " && size >= 16 && at + 8 + 16 <= bytes.size()) {
            facts.format = qFromLittleEndian<quint16>(body);
            facts.channels = qFromLittleEndian<quint16>(body + 2);
            facts.byteRate = int(qFromLittleEndian<quint32>(body + 8));
            facts.bitsPerSample = qFromLittleEndian<quint16>(body + 14);
            haveFormat = true;
        } else if (id == "data") {
            facts.dataBytes = size;
            // The size is widened to 64 bits before the sum, so a large claim cannot wrap around.
            // A file cut short fails here: a claim of 5000 bytes with 1000 left is not valid.
            facts.valid = haveFormat && at + 8 + qint64(size) <= bytes.size();
            return facts;
        }
        // Chunks start at even offsets, so an odd body is followed by a pad byte that its size
        // leaves out: a size of 5 moves on by 8 + 5 + 1 = 14.
        at += 8 + int(size) + int(size & 1);
    }
    return facts;
}

// Playing time of an MPEG audio layer III stream, found by walking its frames;
// zero when the data is not such a stream.
double mp3Seconds(const QByteArray &bytes)
{
    // Kilobits per second, by the header's four-bit index: the first row for MPEG-1, the second
    // for MPEG-2. The zeros at both ends mark indexes that give no usable rate and end the walk.
    static const int bitrates[2][16] = {
        { 0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0 },
        { 0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0 },
    };
    static const int sampleRates[3] = { 44100, 48000, 32000 };
    int at = 0;
    if (bytes.startsWith("ID3") && bytes.size() > 10) {
        // An ID3 tag stores its length in four bytes of seven bits each, without its own ten-byte
        // header: 0, 0, 2, 1 means 2 * 128 + 1 = 257, so the first frame is sought at 267.
        const auto b = [&](int i) { return int(uchar(bytes[i])) & 0x7F; };
        at = 10 + (b(6) << 21 | b(7) << 14 | b(8) << 7 | b(9));
    }
    double seconds = 0;
    while (at + 4 <= bytes.size()) {
        const auto byte = [&](int i) { return int(uchar(bytes[at + i])); };
        // The mask keeps the sync bits and the layer bits and ignores the version and checksum
        // bits, so 0xFB and 0xF3 both pass. Whatever else follows the frames, such as a closing
        // tag, ends the walk with the time summed so far.
        if (byte(0) != 0xFF || (byte(1) & 0xE6) != 0xE2)
            break;
        const bool mpeg1 = byte(1) & 0x08;
        const int bitrate = bitrates[mpeg1 ? 0 : 1][byte(2) >> 4] * 1000;
        const int rateIndex = (byte(2) >> 2) & 3;
        // Without this check, a zero bitrate could leave the position unchanged and loop forever,
        // and rate index 3 would read past the table.
        if (bitrate == 0 || rateIndex == 3)
            break;
        const int sampleRate = sampleRates[rateIndex] / (mpeg1 ? 1 : 2);
        const int samples = mpeg1 ? 1152 : 576;
        const int padding = (byte(2) >> 1) & 1;
        // The frame length in whole bytes, header included: 144 * 128000 / 44100 gives 417, or 418
        // with padding. The division comes last so that only the final result is rounded down.
        at += samples / 8 * bitrate / sampleRate + padding;
        seconds += double(samples) / sampleRate;
    }
    return seconds;
}
}

// Each slot with a _data partner runs once per row of that table. Pictures and the font come from
// the compiled-in resources, but sounds are opened relative to the working directory, which must
// therefore hold Sfx/.
class AssetTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void pictures_data();
    void pictures();
    void menuPanelsLineUpWithTheBands();
    void sceneriesTileWithoutASeam_data();
    void sceneriesTileWithoutASeam();
    void hitSpritesArePalerWithTheSameOutline_data();
    void hitSpritesArePalerWithTheSameOutline();
    void scoreFontHasAFamily();
    void soundFiles_data();
    void soundFiles();
};

void AssetTest::pictures_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("look");
    struct Row {
        const char *name;
        int width, height;
        Look look;
    };
    const Row rows[] = {
        { "ManeMenu.png", 1024, 640, Look::Opaque },
        { "Credits.png", 1024, 640, Look::Opaque },
        { "WindowIcon.png", 32, 32, Look::TransparentGround },
        { "Sorla.png", 100, 47, Look::TransparentGround },
        { "Kestra.png", 100, 47, Look::TransparentGround },
        { "Ombrel.png", 100, 47, Look::TransparentGround },
        { "Aurelle.png", 150, 50, Look::TransparentGround },
        { "LoveBeam.png", 30, 10, Look::Translucent },
        { "Beam.png", 32, 32, Look::Translucent },
        { "NightmareBeam.png", 100, 100, Look::Translucent },
        { "SorlaScenery.png", 1024, 640, Look::Opaque },
        { "KestraScenery.png", 1024, 640, Look::Opaque },
        { "AureleScenery.png", 1024, 640, Look::Opaque },
        { "EnemySmall.png", 32, 32, Look::TransparentGround },
        { "EnemyMedium.png", 64, 64, Look::TransparentGround },
        { "EnemyBig.png", 128, 128, Look::TransparentGround },
        { "EnemySmallHit.png", 32, 32, Look::TransparentGround },
        { "EnemyMediumHit.png", 64, 64, Look::TransparentGround },
        { "EnemyBigHit.png", 128, 128, Look::TransparentGround },
    };
    for (const Row &row : rows)
        QTest::newRow(row.name) << picturePath(row.name) << QSize(row.width, row.height) << int(row.look);
}

// Every picture the game places by size has exactly that size and its kind of transparency.
void AssetTest::pictures()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);
    QFETCH(int, look);
    // The conversion gives every picture an alpha channel, so the checks below can read alpha in
    // one way; a picture that failed to load stays null.
    const QImage image = QImage(path).convertToFormat(QImage::Format_ARGB32);
    QVERIFY2(!image.isNull(), qPrintable(path));
    QCOMPARE(image.size(), size);
    const int right = size.width() - 1, bottom = size.height() - 1;
    switch (Look(look)) {
    case Look::Opaque:
        // Asks the picture as loaded, because the converted copy has an alpha channel in any case.
        QVERIFY(!QImage(path).hasAlphaChannel());
        break;
    case Look::TransparentGround:
        // All four corners must be clear and the centre solid; for a sprite of 100 by 47 the
        // centre is pixel 50, 23.
        for (const QPoint corner : { QPoint(0, 0), QPoint(right, 0), QPoint(0, bottom), QPoint(right, bottom) })
            QCOMPARE(alphaAt(image, corner.x(), corner.y()), 0);
        QCOMPARE(alphaAt(image, size.width() / 2, size.height() / 2), 255);
        break;
    case Look::Translucent: {
        // Counts pixels that show at all, since an entirely blank picture would also pass the test
        // for opaque ones.
        int visible = 0;
        for (int y = 0; y <= bottom; ++y)
            for (int x = 0; x <= right; ++x) {
                QVERIFY2(alphaAt(image, x, y) < 255, qPrintable(QStringLiteral("opaque at %1,%2").arg(x).arg(y)));
                visible += alphaAt(image, x, y) > 0;
            }
        QVERIFY(visible > 0);
        break;
    }
    }
}

// The one-pixel panel borders stand at 341 and 682, in a colour of their own.
void AssetTest::menuPanelsLineUpWithTheBands()
{
    const QImage menu(picturePath("ManeMenu.png"));
    for (const int border : { 341, 682 }) {
        int differing = 0, uniform = 0;
        // The colour halfway down the border stands for the whole line.
        const QRgb line = menu.pixel(border, 320);
        for (int y = 0; y < menu.height(); ++y) {
            uniform += menu.pixel(border, y) == line;
            // Both neighbours must differ in the same row, which proves the line is one pixel wide
            // and not the edge of an area.
            differing += menu.pixel(border - 1, y) != line && menu.pixel(border + 1, y) != line;
        }
        // Of 640 rows, more than 480 must agree, so a minority may be crossed by other artwork.
        QVERIFY2(uniform > menu.height() * 3 / 4, qPrintable(QString::number(border)));
        QVERIFY2(differing > menu.height() * 3 / 4, qPrintable(QString::number(border)));
    }
}

void AssetTest::sceneriesTileWithoutASeam_data()
{
    QTest::addColumn<QString>("path");
    for (const char *name : { "SorlaScenery.png", "KestraScenery.png", "AureleScenery.png" })
        QTest::newRow(name) << picturePath(name);
}

// Two copies side by side must meet as smoothly as any two neighbouring columns.
void AssetTest::sceneriesTileWithoutASeam()
{
    QFETCH(QString, path);
    const QImage scenery(path);
    double roughest = 0;
    // The limit comes from the picture itself: its roughest step between neighbouring columns.
    for (int x = 0; x + 1 < scenery.width(); ++x)
        roughest = std::max(roughest, columnDistance(scenery, x, x + 1));
    // When copies stand side by side, the last column of one touches the first of the next.
    const double seam = columnDistance(scenery, scenery.width() - 1, 0);
    QVERIFY2(seam <= roughest, qPrintable(QStringLiteral("seam %1, roughest neighbours %2").arg(seam).arg(roughest)));
}

void AssetTest::hitSpritesArePalerWithTheSameOutline_data()
{
    QTest::addColumn<QString>("normal");
    QTest::addColumn<QString>("hit");
    QTest::newRow("small") << picturePath("EnemySmall.png") << picturePath("EnemySmallHit.png");
    QTest::newRow("medium") << picturePath("EnemyMedium.png") << picturePath("EnemyMediumHit.png");
    QTest::newRow("big") << picturePath("EnemyBig.png") << picturePath("EnemyBigHit.png");
}

void AssetTest::hitSpritesArePalerWithTheSameOutline()
{
    QFETCH(QString, normal);
    QFETCH(QString, hit);
    const QImage a = QImage(normal).convertToFormat(QImage::Format_ARGB32);
    const QImage b = QImage(hit).convertToFormat(QImage::Format_ARGB32);
    // Equal sizes keep the loop, which runs over the first picture, within the second as well.
    QCOMPARE(a.size(), b.size());
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            QCOMPARE(alphaAt(b, x, y), alphaAt(a, x, y));
    // With equal alpha everywhere, both means cover the same pixels, so only colour can make the
    // difference. Two blank pictures fail too, as 0 is not above 10.
    QVERIFY(meanLightness(b) > meanLightness(a) + 10);
}

void AssetTest::scoreFontHasAFamily()
{
    const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/prefix/Fonts/penwhirl.ttf"));
    QVERIFY(id >= 0);
    // value(0) yields an empty string when the list is empty, so a font without families fails the
    // check instead of reading past the end.
    QVERIFY(!QFontDatabase::applicationFontFamilies(id).value(0).isEmpty());
}

void AssetTest::soundFiles_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<double>("longestSeconds");
    // Tracks carry 0.0 only to fill the column: soundFiles() returns for them before it looks at
    // the limit.
    for (const char *name : { "Sorlabelles.mp3", "Stealth.mp3", "Moon.mp3", "Sun.mp3" })
        QTest::newRow(name) << QStringLiteral("./Sfx/") + QLatin1String(name) << 0.0;
    for (const char *name : { "Love.wav", "Lightning.wav", "Nightmare.wav", "Daymare.wav" })
        QTest::newRow(name) << QStringLiteral("./Sfx/") + QLatin1String(name) << 1.0;
    QTest::newRow("Vanish.wav") << QStringLiteral("./Sfx/Vanish.wav") << 2.0;
}

// The effects must be PCM the effect player can decode; the fire sounds stay under a second.
void AssetTest::soundFiles()
{
    QFETCH(QString, path);
    QFETCH(double, longestSeconds);
    QFile file(path);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
    const QByteArray bytes = file.readAll();
    if (path.endsWith(QLatin1String(".mp3"))) {
        // A track plays once and must outlast the longest level, about 175 s.
        const double seconds = mp3Seconds(bytes);
        QVERIFY2(seconds >= 180.0, qPrintable(QStringLiteral("%1 s").arg(seconds)));
        return;
    }
    const WavFacts wav = readWav(bytes);
    QVERIFY(wav.valid);
    // Format 1 is uncompressed PCM.
    QCOMPARE(wav.format, 1);
    QVERIFY(wav.bitsPerSample == 16 || wav.bitsPerSample == 8);
    QVERIFY(wav.channels == 1 || wav.channels == 2);
    QVERIFY(wav.dataBytes > 0);
    // Dividing as double keeps fractions of a second: 66150 bytes at 88200 a second last 0.75 s. A
    // byte rate of zero gives infinity and fails.
    QVERIFY(double(wav.dataBytes) / wav.byteRate < longestSeconds);
}

QTEST_MAIN(AssetTest)
#include "tst_assets.moc"

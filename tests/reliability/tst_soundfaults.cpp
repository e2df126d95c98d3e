// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "gamefixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Enough frames for the sound back ends to open, read and give up on a file.
constexpr int FramesToPlay = 15;
constexpr int FrameTimeoutMilliseconds = 10000;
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

enum class Damage { Missing, Empty, Truncated, NotAudio };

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
};
const DamageKind damageKinds[] = {
    { Damage::Missing, "missing" },
    { Damage::Empty, "empty" },
    { Damage::Truncated, "truncated" },
    { Damage::NotAudio, "not audio" },
};

QString projectSfx() { return QDir::current().absoluteFilePath(QStringLiteral("Sfx")); }

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray damagedBytes(const QString &original, Damage damage)
{
    QFile file(original);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    switch (damage) {
    case Damage::Truncated:
        return file.read(TruncatedBytes);
    case Damage::NotAudio: {
        QFile picture(QStringLiteral(":/prefix/Img/ManeMenu.png"));
        return picture.open(QIODevice::ReadOnly) ? picture.readAll() : QByteArray();
    }
    default:
        return QByteArray();
    }
}

// A copy of the game's sounds in which one file is damaged.
bool copySfxWith(const QString &target, const QString &damagedFile, Damage damage)
{
    const QDir source(projectSfx());
    if (!QDir().mkpath(target))
        return false;
    for (const QString &name : source.entryList(QDir::Files)) {
        const QString from = source.filePath(name);
        const QString to = QDir(target).filePath(name);
        if (name != damagedFile) {
            if (!QFile::copy(from, to))
                return false;
        } else if (damage != Damage::Missing) {
            if (!writeFile(to, damagedBytes(from, damage)))
                return false;
        }
    }
    return true;
}

// Runs the test inside another working directory, where ./Sfx/ is whatever
// the test made of it, and goes back to the project afterwards.
class WorkingDirectory {
public:
    explicit WorkingDirectory(const QString &path)
        : previous(QDir::currentPath())
    {
        changed = QDir::setCurrent(path);
    }
    ~WorkingDirectory() { QDir::setCurrent(previous); }
    bool changed = false;

private:
    QString previous;
};

int framesSince(const MainWindow &w, int goalAtStart) { return (goalAtStart - w.goal) / w.scrollSpeed; }
}

class SoundFaultTest : public QObject {
    Q_OBJECT

private slots:
    void playsOnWithADamagedSound_data();
    void playsOnWithADamagedSound();
    void playsOnWithoutTheSoundFolder_data();
    void playsOnWithoutTheSoundFolder();

private:
    void playLevelSilently(int level, const QString &soundAsked);
};

void SoundFaultTest::playsOnWithADamagedSound_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("damage");
    QTest::addColumn<int>("level");
    for (const SoundUse &use : soundUses) {
        for (const DamageKind &kind : damageKinds) {
            QTest::newRow(
                qPrintable(QStringLiteral("%1 %2").arg(QString::fromLatin1(use.file), QString::fromLatin1(kind.name))))
                << QString::fromLatin1(use.file) << int(kind.damage) << use.level;
        }
    }
}

// With any one sound missing, empty, cut short or not a sound at all, the
// level that uses it keeps running in real time, frame after frame.
void SoundFaultTest::playsOnWithADamagedSound()
{
    QFETCH(QString, file);
    QFETCH(int, damage);
    QFETCH(int, level);
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    QVERIFY(copySfxWith(scratch.filePath(QStringLiteral("Sfx")), file, Damage(damage)));
    WorkingDirectory inScratch(scratch.path());
    QVERIFY(inScratch.changed);
    playLevelSilently(level, file);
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
    playLevelSilently(level, QString());
}

void SoundFaultTest::playLevelSilently(int level, const QString &soundAsked)
{
    RecordingProbe probe;
    MainWindow w;
    w.startGame(level);
    QCOMPARE(screenOf(w), Screen::Play);
    // The vanishing sound needs a kill.
    w.enemies[0] = Enemy { w.enemySmallPixmap, w.enemySmallHitPixmap, true, DoomedEnemyColumn,
        beamLineOf(w) - DoomedEnemyRowAboveBeam, SmallEnemyHitPoints, SmallEnemySize };
    pressKey(w, Qt::Key_Space);
    const int goalAtStart = w.goal;

    QTRY_VERIFY_WITH_TIMEOUT(framesSince(w, goalAtStart) >= FramesToPlay, FrameTimeoutMilliseconds);
    QCOMPARE(screenOf(w), Screen::Play);
    QVERIFY2(brokenInvariant(w).isEmpty(), qPrintable(brokenInvariant(w)));
    QVERIFY(!w.enemies[0].alive);
    QCOMPARE(shownFrame(w).pixelColor(HealthBarTopEdge), HealthBarOutline);
    if (!soundAsked.isEmpty()) {
        // An effect whose file is cut short is made without a source, so that
        // deleting it cannot hang; it is still asked to play.
        const bool asked = probe.events.contains(QStringLiteral("effect ") + soundAsked)
            || probe.events.contains(QStringLiteral("music ") + soundAsked)
            || (soundAsked.endsWith(QLatin1String(".wav")) && probe.events.contains(QStringLiteral("effect ")));
        QVERIFY2(asked, qPrintable(probe.events.join(QStringLiteral(", "))));
    }
    releaseKey(w, Qt::Key_Space);
}

QTEST_MAIN(SoundFaultTest)
#include "tst_soundfaults.moc"

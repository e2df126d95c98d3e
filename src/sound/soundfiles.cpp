// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "soundfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QtEndian>

namespace {
constexpr int RiffHeaderBytes = 12;
constexpr int ChunkHeaderBytes = 8;
constexpr quint32 FormatChunkMinimumBytes = 16;
const char SnapshotFolderTemplate[] = "aerolume-XXXXXX";
// The effect's own name stays in its copy's, for whoever looks into the folder.
const char SnapshotNameTemplate[] = "%1-XXXXXX.wav";

// Made with the first effect, as the window is made; removed with whatever is
// left in it when the program ends, also after a termination request, which
// ends the event loop.
QTemporaryDir &snapshots()
{
    static QTemporaryDir folder(QDir(QDir::tempPath()).filePath(QLatin1String(SnapshotFolderTemplate)));
    return folder;
}

bool writeWhole(QFile &file, const QByteArray &bytes) { return file.write(bytes) == bytes.size() && file.flush(); }
}

bool SoundFiles::isRegularFile(const QString &fileName) { return QFileInfo(fileName).isFile(); }

QByteArray SoundFiles::readEffect(const QString &fileName)
{
    if (!isRegularFile(fileName))
        return QByteArray();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    // Read no further than the size seen here, however the file grows meanwhile.
    const qint64 size = file.size();
    return size > LargestEffectBytes ? QByteArray() : file.read(size);
}

// Walks the chunks up to the data as Qt's reader does; the data must be whole
// and come after a format chunk that Qt can read.
bool SoundFiles::isCompleteWav(const QByteArray &bytes)
{
    if (bytes.size() < RiffHeaderBytes || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        return false;
    bool haveFormat = false;
    for (qint64 at = RiffHeaderBytes; at + ChunkHeaderBytes <= bytes.size();) {
        const QByteArray id = bytes.mid(int(at), 4);
        const quint32 size = qFromLittleEndian<quint32>(bytes.constData() + at + 4);
        const qint64 end = at + ChunkHeaderBytes + size;
        if (end > bytes.size())
            return false;
        if (id == "data")
            return haveFormat;
        // RIFF pads an odd-sized chunk with one byte, which Qt's reader does not
        // step over: it then reads the next header one byte early, and what it
        // finds there may promise data past the end of the file.
        if (size & 1)
            return false;
        // Qt reads a short format on into the next chunk.
        if (id == "fmt ") {
            if (size < FormatChunkMinimumBytes)
                return false;
            haveFormat = true;
        }
        at = end;
    }
    return false;
}

QTemporaryFile *SoundFiles::takeSnapshot(const QString &fileName)
{
    if (!snapshots().isValid())
        return nullptr;
    // The bytes read once are the ones checked and the ones the copy holds:
    // nothing can change them between the check and the player.
    const QByteArray bytes = readEffect(fileName);
    if (!isCompleteWav(bytes))
        return nullptr;
    const QString name = QString::fromLatin1(SnapshotNameTemplate).arg(QFileInfo(fileName).completeBaseName());
    auto *snapshot = new QTemporaryFile(snapshots().filePath(name));
    const bool written = snapshot->open() && writeWhole(*snapshot, bytes);
    snapshot->close();
    if (!written) {
        delete snapshot;
        return nullptr;
    }
    return snapshot;
}

QString SoundFiles::snapshotFolder() { return snapshots().path(); }

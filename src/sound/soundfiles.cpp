// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "soundfiles.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {
constexpr int RiffHeaderBytes = 12;
constexpr int ChunkHeaderBytes = 8;
constexpr quint32 FormatChunkMinimumBytes = 16;
// The kernel shows a file in memory by its name, in /proc/PID/fd/, for
// whoever looks; it takes at most this many bytes of it.
constexpr int MemoryFileNameBytes = 249;
// Nothing, not even the game, can change the copy once these are set.
constexpr unsigned int CopySeals = F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL;

bool writeWhole(int descriptor, const QByteArray &bytes)
{
    for (qint64 at = 0; at < bytes.size();) {
        const ssize_t written = ::write(descriptor, bytes.constData() + at, size_t(bytes.size() - at));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        at += written;
    }
    return true;
}

QString pathOf(int descriptor) { return QStringLiteral("/proc/self/fd/%1").arg(descriptor); }

// A sealed file in memory that holds these bytes and that the player can reach
// by its path (a system without /proc offers none); -1 when there is none.
int sealedMemoryFile(const QString &fileName, const QByteArray &bytes)
{
    const QByteArray name = QFile::encodeName(QFileInfo(fileName).fileName()).left(MemoryFileNameBytes);
    const int descriptor = memfd_create(name.constData(), MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (descriptor < 0)
        return -1;
    if (writeWhole(descriptor, bytes) && fcntl(descriptor, F_ADD_SEALS, CopySeals) == 0
        && access(QFile::encodeName(pathOf(descriptor)).constData(), R_OK) == 0)
        return descriptor;
    close(descriptor);
    return -1;
}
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

SoundFiles::EffectCopy *SoundFiles::EffectCopy::take(const QString &fileName)
{
    // The bytes read once are the ones checked and the ones the copy holds:
    // nothing can change them between the check and the player.
    const QByteArray bytes = readEffect(fileName);
    if (!isCompleteWav(bytes))
        return nullptr;
    const int descriptor = sealedMemoryFile(fileName, bytes);
    return new EffectCopy(descriptor, descriptor >= 0 ? pathOf(descriptor) : fileName);
}

SoundFiles::EffectCopy::EffectCopy(int descriptor, const QString &playPath)
    : descriptor(descriptor)
    , playPath(playPath)
{
}

SoundFiles::EffectCopy::~EffectCopy()
{
    if (isPrivate())
        close(descriptor);
}

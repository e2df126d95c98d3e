// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "soundfiles.h"

#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr int RiffHeaderBytes = 12;
constexpr int ChunkHeaderBytes = 8;
constexpr quint32 FormatChunkMinimumBytes = 16;
// The kernel shows a file in memory by its name, in /proc/PID/fd/, for
// whoever looks, and refuses a long one: every copy has this short name, which
// says what it is and nothing of where its effect came from.
constexpr char CopyName[] = "aerolume-effect";
// Nothing, not even the game, can change the copy once these are set.
constexpr unsigned int CopySeals = F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL;

// A file opened as what it is at the moment of the open, never as what its name
// led to a moment before.
struct OpenedFile {
    int descriptor = -1;
    qint64 size = 0;
};

// The regular file at this path, opened with these flags; no descriptor for
// anything else. The open itself never waits: that of a FIFO does not wait for
// a writer, nor that of a device for its line.
OpenedFile openRegularFile(const QString &fileName, int flags)
{
    OpenedFile opened;
    opened.descriptor = ::open(QFile::encodeName(fileName).constData(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (opened.descriptor < 0)
        return opened;
    struct stat status = {};
    if (fstat(opened.descriptor, &status) == 0 && S_ISREG(status.st_mode)) {
        opened.size = status.st_size;
        return opened;
    }
    close(opened.descriptor);
    return OpenedFile();
}

// Up to `size` bytes from the descriptor, fewer if the file ends before. Qt's
// file reads it, which goes on after a short read or an interruption.
QByteArray readUpTo(int descriptor, qint64 size)
{
    QFile file;
    if (!file.open(descriptor, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle))
        return QByteArray();
    return file.read(size);
}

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
int sealedMemoryFile(const QByteArray &bytes)
{
    const int descriptor = memfd_create(CopyName, MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (descriptor < 0)
        return -1;
    if (writeWhole(descriptor, bytes) && fcntl(descriptor, F_ADD_SEALS, CopySeals) == 0
        && access(QFile::encodeName(pathOf(descriptor)).constData(), R_OK) == 0)
        return descriptor;
    close(descriptor);
    return -1;
}
}

// Opened only to be looked at (O_PATH), so that a file without read permission
// is still the regular file that it is.
bool SoundFiles::isRegularFile(const QString &fileName)
{
    const OpenedFile opened = openRegularFile(fileName, O_PATH);
    if (opened.descriptor < 0)
        return false;
    close(opened.descriptor);
    return true;
}

// Checked and read through one descriptor: a FIFO swapped in for the file
// after the check cannot make the game wait for a writer.
QByteArray SoundFiles::readEffect(const QString &fileName)
{
    const OpenedFile opened = openRegularFile(fileName, O_RDONLY);
    if (opened.descriptor < 0)
        return QByteArray();
    // Read no further than the size seen here, however the file grows meanwhile.
    const QByteArray bytes = opened.size > LargestEffectBytes ? QByteArray() : readUpTo(opened.descriptor, opened.size);
    close(opened.descriptor);
    return bytes;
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

QByteArray SoundFiles::chunkBody(const QByteArray &bytes, const char *id)
{
    for (qint64 at = RiffHeaderBytes; at + ChunkHeaderBytes <= bytes.size();) {
        const qint64 end = at + ChunkHeaderBytes + qFromLittleEndian<quint32>(bytes.constData() + at + 4);
        if (bytes.mid(int(at), 4) == id)
            return bytes.mid(
                int(at + ChunkHeaderBytes), int(std::min<qint64>(end, bytes.size()) - at - ChunkHeaderBytes));
        at = end;
    }
    return QByteArray();
}

SoundFiles::EffectCopy *SoundFiles::EffectCopy::take(const QString &fileName)
{
    // The bytes read once are the ones checked and the ones the copy holds:
    // nothing can change them between the check and the player.
    const QByteArray bytes = readEffect(fileName);
    if (!isCompleteWav(bytes))
        return nullptr;
    const int descriptor = sealedMemoryFile(bytes);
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

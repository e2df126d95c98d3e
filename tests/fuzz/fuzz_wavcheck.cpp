// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds each input to the check that an effect file is a complete WAV file and
// holds the check's verdict against the format's rules, stated here a second
// time for the test: a wrong accept or refuse is a finding, as a crash is.
// Then the same bytes, as a file, go through the game's whole way from a file
// to the copy the effect player reads, which must hold exactly the bytes that
// were judged complete, and nothing for the rest.
// The bytes given to the check are not copied: a read one byte past them is
// AddressSanitizer's, where a copy's spare capacity would hide it.
#include "soundfiles.h"

#include <QFile>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sys/mman.h>
#include <unistd.h>

namespace {
constexpr size_t RiffHeaderBytes = 12;
constexpr size_t ChunkHeaderBytes = 8;
constexpr uint64_t PcmFormatBytes = 16;

bool idIs(const uint8_t *at, const char *id) { return std::memcmp(at, id, 4) == 0; }

uint64_t sizeAt(const uint8_t *at) { return at[0] | at[1] << 8 | at[2] << 16 | uint64_t(at[3]) << 24; }

// The rules: "RIFF", a size, "WAVE", then chunks of an id, a little-endian
// size and that many bytes. The first "data" chunk holds the sound: it must
// lie wholly inside the file, after a "fmt " chunk of at least PCM's 16 bytes.
// Every chunk before it lies wholly inside the file and is of even size (the
// player does not step over RIFF's pad byte). Counted on the bytes left, which
// cannot overflow.
bool followsTheRules(const uint8_t *bytes, size_t size)
{
    if (size < RiffHeaderBytes || !idIs(bytes, "RIFF") || !idIs(bytes + 8, "WAVE"))
        return false;
    bool formatSeen = false;
    for (size_t at = RiffHeaderBytes; size - at >= ChunkHeaderBytes;) {
        const uint8_t *header = bytes + at;
        const uint64_t bodyBytes = sizeAt(header + 4);
        if (bodyBytes > size - at - ChunkHeaderBytes)
            return false;
        if (idIs(header, "data"))
            return formatSeen;
        if (bodyBytes % 2 != 0 || (idIs(header, "fmt ") && bodyBytes < PcmFormatBytes))
            return false;
        formatSeen = formatSeen || idIs(header, "fmt ");
        at += ChunkHeaderBytes + size_t(bodyBytes);
    }
    return false;
}

[[noreturn]] void finding(const char *what)
{
    std::fprintf(stderr, "fuzz_wavcheck: %s\n", what);
    std::abort();
}

QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The input as a file in memory, reached by its path as the game reaches an
// effect in ./Sfx/.
void checkTheCopy(const QByteArray &bytes, bool complete)
{
    const int file = memfd_create("input.wav", MFD_CLOEXEC);
    if (file < 0 || write(file, bytes.constData(), size_t(bytes.size())) != bytes.size())
        finding("no file in memory for the input");
    const QString path = QStringLiteral("/proc/self/fd/%1").arg(file);
    const std::unique_ptr<SoundFiles::EffectCopy> copy(SoundFiles::EffectCopy::take(path));
    close(file);
    if (bool(copy) != complete)
        finding(complete ? "no copy of a complete file" : "a copy of an incomplete file");
    if (copy && !copy->isPrivate())
        finding("no copy in memory, where files in memory can be made");
    if (copy && contentsOf(copy->path()) != bytes)
        finding("the copy holds other bytes than the file");
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size));
    const bool complete = followsTheRules(data, size);
    if (SoundFiles::isCompleteWav(bytes) != complete)
        finding(complete ? "a complete file refused" : "an incomplete file accepted");
    checkTheCopy(QByteArray(reinterpret_cast<const char *>(data), int(size)), complete);
    return 0;
}

// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the fuzz target's seeds into a folder: wavseeds FOLDER. One of each
// shape the chunk walk meets, whole and damaged, built by the tests' own WAV
// builder; the game's own effects join them (fuzz-wavcheck.sh).
#include "wavfiles.h"

#include <QDir>
#include <QFile>

#include <cstdio>

using namespace WavFile;

namespace {
constexpr int LongBodyBytes = 70000;

struct Seed {
    const char *name;
    QByteArray bytes;
};

bool write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}
}

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const Seed seeds[] = {
        { "whole.wav", whole() },
        { "long-format.wav", riff(format(PcmFormatBytes + 2) + data()) },
        { "short-format.wav", riff(format(PcmFormatBytes - 2) + data()) },
        { "list-before-format.wav", riff(chunk("LIST", "INFOab") + format() + data()) },
        { "odd-chunk-padded.wav", riff(format() + chunk("LIST", "INFOabc") + data()) },
        { "odd-chunk-unpadded.wav", riff(format() + chunk("LIST", "INFOabc", Pad::Missing) + data()) },
        { "odd-data-unpadded.wav", riff(format() + data(Samples + '\x10', Pad::Missing)) },
        { "data-before-format.wav", riff(data() + format()) },
        { "cut-short.wav", whole().chopped(1) },
        { "format-only.wav", riff(format()) },
        { "empty-data.wav", riff(format() + data(QByteArray())) },
        // Longer than any of the game's effects, and past 64 KiB: its data, or
        // a chunk the walk steps over, as some tools pad a file before its data.
        { "long-data.wav", riff(format() + data(QByteArray(LongBodyBytes, '\x10'))) },
        { "long-chunk-before-data.wav", riff(format() + chunk("JUNK", QByteArray(LongBodyBytes, '\0')) + data()) },
    };
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(QStringLiteral(".")))
        return 1;
    for (const Seed &seed : seeds) {
        if (!write(folder.filePath(QLatin1String(seed.name)), seed.bytes)) {
            std::fprintf(stderr, "could not write %s\n", seed.name);
            return 1;
        }
    }
    return 0;
}

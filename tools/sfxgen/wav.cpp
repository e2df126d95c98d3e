// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "wav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace sfx {

namespace {

    void putU32(std::ofstream &f, uint32_t v)
    {
        // Shifting the bytes out lowest first gives the little-endian order RIFF needs, whatever
        // the host's own byte order.
        const char bytes[4] = { static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
            static_cast<char>((v >> 16) & 0xFF), static_cast<char>((v >> 24) & 0xFF) };
        f.write(bytes, 4);
    }

    void putU16(std::ofstream &f, uint16_t v)
    {
        const char bytes[2] = { static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF) };
        f.write(bytes, 2);
    }

    int16_t toPcm16(float s)
    {
        // Clamping comes before scaling so loud samples saturate instead of overflowing int16_t:
        // 1.5 gives 32767, 0.5 gives 16384, and -1.0 gives -32767.
        const double scaled = std::round(std::clamp(static_cast<double>(s), -1.0, 1.0) * 32767.0);
        return static_cast<int16_t>(scaled);
    }

} // namespace

bool writeWav(const std::string &path, const Buffer &samples)
{
    constexpr uint16_t Channels = 1;
    constexpr uint16_t BitsPerSample = 16;
    constexpr uint16_t BlockAlign = Channels * BitsPerSample / 8;
    constexpr uint16_t PcmFormat = 1;
    constexpr uint32_t FmtChunkSize = 16;

    std::ofstream f(path, std::ios::binary);
    if (!f)
        return false;
    const auto dataBytes = static_cast<uint32_t>(samples.size() * BlockAlign);
    f.write("RIFF", 4);
    // The RIFF size counts all bytes after this field: "WAVE", the fmt chunk and the data chunk,
    // each chunk with its 8-byte header. For 100 samples that is 4 + 24 + 208 = 236.
    putU32(f, 4 + (8 + FmtChunkSize) + (8 + dataBytes));
    f.write("WAVE", 4);
    f.write("fmt ", 4);
    putU32(f, FmtChunkSize);
    putU16(f, PcmFormat);
    putU16(f, Channels);
    putU32(f, SampleRate);
    putU32(f, SampleRate * BlockAlign);
    putU16(f, BlockAlign);
    putU16(f, BitsPerSample);
    f.write("data", 4);
    putU32(f, dataBytes);
    // The unsigned cast keeps the two's complement bits, so -1 is stored as FF FF.
    for (float s : samples)
        putU16(f, static_cast<uint16_t>(toPcm16(s)));
    // Stream errors are sticky, so this single test reports a failure recorded by any earlier
    // write.
    return static_cast<bool>(f);
}

} // namespace sfx

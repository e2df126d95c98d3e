// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDataStream>
#include <QFile>
#include <QString>

// WAV files made byte by byte, whole or damaged, for the checks the game makes
// before it hands a sound to a player.
namespace WavFile {
constexpr quint16 PcmFormat = 1;
constexpr quint16 Channels = 1;
constexpr quint32 SampleRate = 8000;
constexpr quint16 BitsPerSample = 16;
constexpr int PcmFormatBytes = 16;
constexpr int RiffHeaderBytes = 12;
// RIFF, format and data headers of a plain PCM file.
constexpr int HeaderBytes = 44;
inline const QByteArray Samples(200, '\x10');

inline QByteArray littleEndian(quint32 value)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out << value;
    return bytes;
}

enum class Pad { Kept, Missing };

// A chunk as RIFF lays it out: id, size, body and, after an odd body, one pad byte.
inline QByteArray chunk(const char *id, const QByteArray &body, Pad pad = Pad::Kept)
{
    QByteArray bytes = QByteArray(id, 4) + littleEndian(quint32(body.size())) + body;
    if (body.size() % 2 && pad == Pad::Kept)
        bytes += '\0';
    return bytes;
}

// 16-bit mono PCM, with zeros after the fields when the chunk is made longer.
inline QByteArray format(int bytes = PcmFormatBytes)
{
    QByteArray body;
    QDataStream out(&body, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    const quint16 frameBytes = Channels * BitsPerSample / 8;
    out << PcmFormat << Channels << SampleRate << quint32(SampleRate * frameBytes) << frameBytes << BitsPerSample;
    body.resize(bytes);
    return chunk("fmt ", body);
}

inline QByteArray data(const QByteArray &samples = Samples, Pad pad = Pad::Kept) { return chunk("data", samples, pad); }

inline QByteArray riff(const QByteArray &chunks)
{
    return QByteArray("RIFF") + littleEndian(quint32(4 + chunks.size())) + QByteArray("WAVE") + chunks;
}

inline QByteArray whole() { return riff(format() + data()); }

// A WAV file of the given size whose headers are in order and whose data,
// zeros, the file system need not store.
inline bool writeOfSize(const QString &path, qint64 bytes)
{
    QByteArray header = riff(format() + QByteArray("data") + littleEndian(quint32(bytes - HeaderBytes)));
    header.replace(4, 4, littleEndian(quint32(bytes - 8)));
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(header) == HeaderBytes && file.resize(bytes);
}
}

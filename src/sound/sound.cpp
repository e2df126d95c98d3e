// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow.h"
#include "soundprobe.h"

#include <QFile>
#include <QFileInfo>
#include <QSound>
#include <QUrl>
#include <QtEndian>
#include <phonon/AudioOutput>
#include <phonon/MediaObject>
#include <phonon/MediaSource>

namespace {
SoundProbe *currentProbe = nullptr;

constexpr int RiffHeaderBytes = 12;
constexpr int ChunkHeaderBytes = 8;
constexpr quint32 FormatChunkMinimumBytes = 16;
// Qt's effect player loads a whole effect into memory before it plays. Our
// effects are short, under 50 KB; anything larger than this is not one of them.
constexpr qint64 LargestEffectBytes = 16 * 1024 * 1024;

// Only a regular file can be read to its end: a FIFO or a device may block
// the reader or never end, and a folder is no sound at all. A link counts as
// what it leads to.
bool isRegularFile(const QString &fileName) { return QFileInfo(fileName).isFile(); }

// Qt's effect player waits forever for the rest of a WAV file that ends
// before its data does, and then hangs the game when the sound is deleted.
// A file is handed over only when its headers and its whole data are there;
// the headers tell, so the data itself is skipped, not read.
bool isCompleteWav(const QString &fileName)
{
    if (!isRegularFile(fileName))
        return false;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly) || file.size() > LargestEffectBytes)
        return false;
    const qint64 fileSize = file.size();
    const QByteArray riff = file.read(RiffHeaderBytes);
    if (riff.size() < RiffHeaderBytes || !riff.startsWith("RIFF") || riff.mid(8, 4) != "WAVE")
        return false;
    bool haveFormat = false;
    for (qint64 at = RiffHeaderBytes; at + ChunkHeaderBytes <= fileSize;) {
        if (!file.seek(at))
            return false;
        const QByteArray header = file.read(ChunkHeaderBytes);
        if (header.size() < ChunkHeaderBytes)
            return false;
        const QByteArray id = header.left(4);
        const quint32 size = qFromLittleEndian<quint32>(header.constData() + 4);
        const qint64 end = at + ChunkHeaderBytes + size;
        if (end > fileSize)
            return false;
        if (id == "fmt ")
            haveFormat = size >= FormatChunkMinimumBytes;
        else if (id == "data")
            return haveFormat;
        at = end + (size & 1);
    }
    return false;
}
}

QSound *MainWindow::createEffect(const QString &fileName)
{
    // An effect without a file plays nothing, as a missing file does.
    return new QSound(isCompleteWav(fileName) ? fileName : QString());
}

// The music player follows absolute file addresses only, so the name is
// resolved against the working directory now. A source without a file plays
// nothing, as a missing file does.
Phonon::MediaSource *MainWindow::createMusicSource(const QString &fileName)
{
    if (!isRegularFile(fileName))
        return new Phonon::MediaSource();
    return new Phonon::MediaSource(QUrl::fromLocalFile(QFileInfo(fileName).absoluteFilePath()));
}

void SoundProbe::install(SoundProbe *probe) { currentProbe = probe; }

SoundProbe *SoundProbe::installed() { return currentProbe; }

void MainWindow::createMusicPath()
{
    mediaObject = new Phonon::MediaObject(this);
    audioOutput = new Phonon::AudioOutput(Phonon::MusicCategory, this);
    Phonon::createPath(mediaObject, audioOutput);
}

// Every level start plays its own track from the beginning; the old one is
// dropped whether it still plays or not.
void MainWindow::switchMusic()
{
    mediaObject->setCurrentSource(*musicSource);
    if (currentProbe)
        currentProbe->musicSourceSet(musicSource->fileName());
    stopMusicIfPlaying();
    mediaObject->play();
    if (currentProbe)
        currentProbe->musicPlayed();
}

void MainWindow::stopMusicIfPlaying()
{
    if (mediaObject->state() != Phonon::PlayingState)
        return;
    mediaObject->stop();
    if (currentProbe)
        currentProbe->musicStopped();
}

// Before the first level there is no fire sound yet.
void MainWindow::playEffect(QSound *sound)
{
    if (!sound)
        return;
    sound->play();
    if (currentProbe)
        currentProbe->effectPlayed(sound->fileName());
}

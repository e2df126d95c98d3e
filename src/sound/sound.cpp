// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow.h"
#include "soundprobe.h"

#include <QFile>
#include <QSound>
#include <QtEndian>
#include <phonon/AudioOutput>
#include <phonon/MediaObject>
#include <phonon/MediaSource>

namespace {
SoundProbe *currentProbe = nullptr;

constexpr int RiffHeaderBytes = 12;
constexpr int ChunkHeaderBytes = 8;
constexpr quint32 FormatChunkMinimumBytes = 16;

// Qt's effect player waits forever for the rest of a WAV file that ends
// before its data does, and then hangs the game when the sound is deleted.
// A file is handed over only when its header and its whole data are there.
bool isCompleteWav(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return true; // A missing file fails at once and plays nothing.
    const QByteArray bytes = file.readAll();
    if (bytes.size() < RiffHeaderBytes || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        return false;
    bool haveFormat = false;
    for (qint64 at = RiffHeaderBytes; at + ChunkHeaderBytes <= bytes.size();) {
        const QByteArray id = bytes.mid(int(at), 4);
        const quint32 size = qFromLittleEndian<quint32>(bytes.constData() + at + 4);
        const qint64 end = at + ChunkHeaderBytes + size;
        if (end > bytes.size())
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

void SoundProbe::install(SoundProbe *probe)
{
    currentProbe = probe;
}

SoundProbe *SoundProbe::installed()
{
    return currentProbe;
}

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

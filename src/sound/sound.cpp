// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow.h"
#include "soundprobe.h"

#include <QSound>
#include <phonon/AudioOutput>
#include <phonon/MediaObject>
#include <phonon/MediaSource>

namespace {
SoundProbe *currentProbe = nullptr;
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

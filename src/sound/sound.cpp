// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "effectplayer.h"
#include "mainwindow.h"
#include "soundfiles.h"
#include "soundprobe.h"

#include <QFileInfo>
#include <QUrl>
#include <phonon/AudioOutput>
#include <phonon/MediaObject>
#include <phonon/MediaSource>

namespace {
SoundProbe *currentProbe = nullptr;
}

// An effect plays from the game's own copy of its file, which nothing can
// change; the sound is named after the file it was taken from. An effect
// without a file plays nothing, as a missing file does.
EffectPlayer *MainWindow::createEffect(const QString &fileName)
{
    SoundFiles::EffectCopy *copy = SoundFiles::EffectCopy::take(fileName);
    if (!copy)
        return new EffectPlayer(QString());
    auto *sound = new EffectPlayer(copy->path(), QFileInfo(fileName).fileName());
    sound->setObjectName(fileName);
    // Deleted with the sound, after the player it holds.
    copy->setParent(sound);
    return sound;
}

// The music player follows absolute file addresses only, so the name is
// resolved against the working directory now. A source without a file plays
// nothing, as a missing file does.
Phonon::MediaSource *MainWindow::createMusicSource(const QString &fileName)
{
    if (!SoundFiles::isRegularFile(fileName))
        return new Phonon::MediaSource();
    return new Phonon::MediaSource(QUrl::fromLocalFile(QFileInfo(fileName).absoluteFilePath()));
}

void SoundProbe::install(SoundProbe *probe) { currentProbe = probe; }

SoundProbe *SoundProbe::installed() { return currentProbe; }

void MainWindow::createMusicPath()
{
    // The music's back end names its sound-server connection's icon after the
    // program file; the server's client library lets the environment override
    // that, so that the mixer shows the game's icon beside the music too.
    constexpr char IconOverride[] = "PULSE_PROP_OVERRIDE_application.icon_name";
    if (!qEnvironmentVariableIsSet(IconOverride))
        qputenv(IconOverride, DesktopIdentity::IconName);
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
void MainWindow::playEffect(EffectPlayer *sound)
{
    if (!sound)
        return;
    sound->play();
    if (currentProbe)
        currentProbe->effectPlayed(sound->objectName());
}

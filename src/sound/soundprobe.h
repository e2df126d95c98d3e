// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// A listener that hears what the game asks of its sound objects, with or
// without an audio device. The game works the same with none installed.
class SoundProbe {
public:
    virtual ~SoundProbe() = default;
    // The file the effect was taken from; empty for an effect without one.
    virtual void effectPlayed(const QString &fileName) = 0;
    virtual void musicSourceSet(const QString &fileName) = 0;
    virtual void musicStopped() = 0;
    virtual void musicPlayed() = 0;

    static void install(SoundProbe *probe);
    static SoundProbe *installed();
};

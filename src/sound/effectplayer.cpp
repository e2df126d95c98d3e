// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "effectplayer.h"

#if QT_VERSION_MAJOR >= 6
#include <QUrl>

// Adapts QSoundEffect to plain local file names, kept only as its source URL.
EffectPlayer::EffectPlayer(const QString &fileName, QObject *parent)
    : QSoundEffect(parent)
{
    if (!fileName.isEmpty())
        setSource(QUrl::fromLocalFile(fileName));
}

QString EffectPlayer::fileName() const { return source().toLocalFile(); }

// Loops still remaining count as unfinished even while nothing is playing.
bool EffectPlayer::isFinished() const { return !isPlaying() && loopsRemaining() == 0; }
#endif

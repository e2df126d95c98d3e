// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>
#if QT_VERSION_MAJOR >= 6
#include <QSoundEffect>
#else
#include <QSound>
#endif

// The player of one effect: made for one file, it plays the whole sound on
// each call of play(), and nothing when it has no file or cannot read it.
//
// Qt 5 calls this player QSound. Qt 6 removed QSound; QSoundEffect, which
// QSound hands its file to in Qt 5, takes its place here, given the file as a
// local address. It is the same kind of mapping as Qt 4's QSound to Qt 5's.
#if QT_VERSION_MAJOR >= 6
class EffectPlayer : public QSoundEffect {
public:
    explicit EffectPlayer(const QString &fileName, QObject *parent = nullptr);

    // The file the player was made for; empty for none.
    QString fileName() const;
    // As QSound's: no play is under way or asked for.
    bool isFinished() const;
};
#else
class EffectPlayer : public QSound {
public:
    using QSound::QSound;
};
#endif

// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

// What the game asks of a sound file before a player is given it, and the
// private copies its effects play from.
//
// Qt's effect player trusts a WAV file's headers: one that promises more data
// than it holds makes the player wait for the rest for ever, and the game then
// hangs when the sound is deleted. A file in ./Sfx/ may change at any moment,
// between the game's look at it and the player's, so an effect plays from a
// copy that only the game holds: taken once, checked, and then handed over.
namespace SoundFiles {
// Qt's effect player loads a whole effect into memory before it plays. Our
// effects are short, under 50 KB; anything larger than this is not one of them.
constexpr qint64 LargestEffectBytes = 16 * 1024 * 1024;

// Only a regular file can be read to its end: a FIFO or a device may block the
// reader or never end, and a folder is no sound at all. A link counts as what
// it leads to. Whatever the name leads to, the look never waits.
bool isRegularFile(const QString &fileName);

// The whole of a regular file of at most LargestEffectBytes, read in one go
// from the file that was checked; nothing for anything else, and never a wait.
QByteArray readEffect(const QString &fileName);

// Whether these bytes hold a format and then the whole of the sound data, found
// in the same places by the RIFF rules and by Qt's effect player.
bool isCompleteWav(const QByteArray &bytes);

// The body of the first chunk with this four-letter id, as far as the bytes
// hold it; empty when there is none.
QByteArray chunkBody(const QByteArray &bytes, const char *id);

// A checked copy of an effect that lives in the game's memory only, sealed
// against any change: the player is given a path to it, valid for as long as
// this object lives. It needs no folder, so it plays whatever the temporary
// folder is, and nothing of it is left anywhere, however the program ends.
// Where no such copy can be made, the checked original is played rather than
// nothing. The path suits any player that reads a file by its name.
class EffectCopy : public QObject {
public:
    // Null when the file is no complete WAV file.
    static EffectCopy *take(const QString &fileName);
    ~EffectCopy() override;

    // The file the effect player is to read.
    QString path() const { return playPath; }
    // Whether path() leads to the copy in memory rather than to the original.
    bool isPrivate() const { return descriptor >= 0; }

private:
    EffectCopy(int descriptor, const QString &playPath);

    const int descriptor;
    const QString playPath;
};
}

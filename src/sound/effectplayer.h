// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <memory>

// How the game names itself to the desktop, after its desktop entry: the
// program's name and entry, which its window and its music carry, and the
// names and icon of its sounds in the desktop's volume mixer.
namespace DesktopIdentity {
constexpr char ApplicationName[] = "Aerolume";
constexpr char ApplicationId[] = "io.github.aerolume.Aerolume";
constexpr char IconName[] = "io.github.aerolume.Aerolume";
}

// The player of one effect: made for one WAV file, it plays the whole sound,
// at the file's level, on each call of play(); a call while the sound plays
// cuts it and starts it again at once. It plays nothing when it has no file or
// cannot read it, and nothing, silently, without a sound server.
//
// It is the same small PulseAudio client on every Qt: each effect is one
// low-latency stream of the sound server that holds the whole sound once
// asked to play it. Qt's own effect players differ from release to release
// (Qt 6's cut the end of a sound, play it quieter or restart it late), and
// this one needs no multimedia module at all.
class EffectPlayer : public QObject {
public:
    // name is what the desktop's mixer shows for the sound; the file's own
    // name when empty.
    explicit EffectPlayer(const QString &fileName, const QString &name = QString(), QObject *parent = nullptr);
    ~EffectPlayer() override;

    // The file the player was made for; empty for none.
    QString fileName() const { return file; }
    void play();
    // No play is under way or asked for. Without a sound server a play asked
    // for stays asked for: the player cannot know that it has ended.
    bool isFinished() const;

    struct Stream;

private:
    const QString file;
    const std::unique_ptr<Stream> stream;
};

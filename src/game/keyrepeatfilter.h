// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QSet>
#include <QTimer>

#include <functional>

// Tells a held key's auto-repeat from a player's real releases and presses.
//
// A held key repeats as a release and a press that carry the same time stamp.
// The toolkit marks such a pair as a repeat only when the press has already
// arrived as it reads the release, and on a busy machine it often has not; a
// player cannot let go and press again within the same millisecond. So a
// release acts at once, and a press of the same key with the same stamp that
// follows soon after shows it to have been half of a repeat: it takes the key
// up again without counting as a new press, and the window can make up for
// the moment the key was let go. Only a key whose being let go cannot be made
// up for afterwards has its release held back for a moment, so that a press
// within that moment drops the pair unseen; any other key event, or the end
// of the moment, makes such a release act.
class KeyRepeatFilter : public QObject {
    Q_OBJECT

public:
    enum class Phase {
        None, // no release to pair with
        Waiting, // a release held back, which may yet be half of a repeat
        Acted, // the release has acted; the other half may still come late
    };
    // Milliseconds from any fixed moment, never going back.
    using Clock = std::function<qint64()>;

    // How long a held-back release waits for the press that would make it
    // half of a repeat. The pair is sent together, so the press mostly
    // follows within a few milliseconds even with every core busy; a real
    // release acts well within a tick.
    static constexpr int HoldBackMilliseconds = 15;
    // How long after its release the other half of a repeat is still taken
    // as one. With a busy loop on every core, 1734 repeats of a held key
    // came with the press at most 45 ms after its release; this leaves room
    // for a machine twice as slow. A player's own press never carries its
    // release's stamp, so the bound need not be tight.
    static constexpr int LateHalfMilliseconds = 100;

    explicit KeyRepeatFilter(QObject *parent = nullptr);
    // The clock that times the hold-back and the late half; a steady clock of
    // the filter's own unless set.
    void setClock(Clock clock);
    // The moment on that clock.
    qint64 now() const { return clock(); }
    // Releases of this key wait for the hold-back; those of every other key act at once.
    void holdBackReleasesOf(int key);

    void press(int key, ulong timestamp, bool autoRepeat);
    void release(int key, ulong timestamp, bool autoRepeat);
    // A release still held back acts now, and nothing seen so far can pair
    // with what comes next.
    void settle();
    // The key counts as let go until it is pressed anew: the late half of a
    // repeat, now or later, no longer takes it up again.
    void awaitNewPress(int key);
    // Lets a release held back for long enough act; its own timer calls this.
    void actIfDue();
    Phase phase() const { return currentPhase; }

Q_SIGNALS:
    // The key is down: after a real press, or, when `pressedAnew` is false,
    // taken up again by a late half of a repeat.
    void keyHeld(int key, bool pressedAnew);
    void keyLetGo(int key);

private:
    bool pairsWithRelease(int key, ulong timestamp) const;
    void holdKey(int key, bool pressedAnew);
    void actOnRelease();
    void dropRelease();

    Clock clock;
    QElapsedTimer steadyClock;
    QTimer holdBack;
    QSet<int> heldBackKeys;
    // The keys last reported held.
    QSet<int> heldKeys;
    Phase currentPhase = Phase::None;
    int releasedKey = 0;
    ulong releasedTimestamp = 0;
    // Whether the last release let go of a key reported held, which its late
    // half may then take up again.
    bool releaseLetGoOfHeldKey = false;
    qint64 releasedAt = 0;
};

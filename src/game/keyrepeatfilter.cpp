// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "keyrepeatfilter.h"

KeyRepeatFilter::KeyRepeatFilter(QObject *parent)
    : QObject(parent)
{
    steadyClock.start();
    clock = [this] { return steadyClock.elapsed(); };
    holdBack.setSingleShot(true);
    holdBack.setTimerType(Qt::PreciseTimer);
    connect(&holdBack, &QTimer::timeout, this, &KeyRepeatFilter::actIfDue);
}

void KeyRepeatFilter::setClock(Clock newClock) { clock = std::move(newClock); }

void KeyRepeatFilter::holdBackReleasesOf(int key) { heldBackKeys.insert(key); }

void KeyRepeatFilter::press(int key, ulong timestamp, bool autoRepeat)
{
    const bool paired = pairsWithRelease(key, timestamp);
    const bool lateHalf = paired && currentPhase == Phase::Acted;
    if (paired)
        dropRelease();
    else
        settle();
    // The late half of a repeat, marked or not, takes up again what its
    // release let go; the press that completes a held-back release leaves the
    // key as it was, and any other press marked as a repeat starts nothing.
    if (lateHalf) {
        if (releaseLetGoOfHeldKey)
            holdKey(key, false);
        return;
    }
    if (!autoRepeat && !paired)
        holdKey(key, true);
}

void KeyRepeatFilter::release(int key, ulong timestamp, bool autoRepeat)
{
    settle();
    if (autoRepeat)
        return;
    releasedKey = key;
    releasedTimestamp = timestamp;
    releasedAt = clock();
    // Synthesised events carry no time, so a stamp of 0 proves nothing: such
    // a release can never be paired and acts at once.
    if (timestamp == 0 || !heldBackKeys.contains(key)) {
        actOnRelease();
        if (timestamp == 0)
            dropRelease();
        return;
    }
    currentPhase = Phase::Waiting;
    holdBack.start(HoldBackMilliseconds);
}

// The two events of a repeat come next to each other, so any other key event
// shows the last release to have been real.
void KeyRepeatFilter::settle()
{
    if (currentPhase == Phase::Waiting)
        actOnRelease();
    dropRelease();
}

void KeyRepeatFilter::awaitNewPress(int key)
{
    heldKeys.remove(key);
    if (key == releasedKey)
        releaseLetGoOfHeldKey = false;
}

void KeyRepeatFilter::dropRelease()
{
    holdBack.stop();
    currentPhase = Phase::None;
}

void KeyRepeatFilter::actIfDue()
{
    if (currentPhase != Phase::Waiting)
        return;
    const qint64 waited = clock() - releasedAt;
    if (waited < HoldBackMilliseconds)
        holdBack.start(int(HoldBackMilliseconds - waited));
    else
        actOnRelease();
}

bool KeyRepeatFilter::pairsWithRelease(int key, ulong timestamp) const
{
    if (currentPhase == Phase::None || key != releasedKey || timestamp != releasedTimestamp)
        return false;
    return currentPhase == Phase::Waiting || clock() - releasedAt <= LateHalfMilliseconds;
}

void KeyRepeatFilter::holdKey(int key, bool pressedAnew)
{
    heldKeys.insert(key);
    Q_EMIT keyHeld(key, pressedAnew);
}

void KeyRepeatFilter::actOnRelease()
{
    holdBack.stop();
    currentPhase = Phase::Acted;
    releaseLetGoOfHeldKey = heldKeys.remove(releasedKey);
    Q_EMIT keyLetGo(releasedKey);
}

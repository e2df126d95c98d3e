// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Note-level instruments. Each one adds a single note into a buffer, so the
// arranger can layer any number of them without knowing how they sound.
#pragma once

#include <cstdint>
#include <functional>

#include "dsp.h"

namespace sfx {

struct Note {
    double start; // seconds
    double dur; // seconds the key is held
    double freq; // Hz (ignored by drums)
    double vel; // 0..1
};

using Voice = std::function<void(Buffer &, const Note &)>;

struct Adsr {
    double attack;
    double decay;
    double sustain;
    double release;
};

double adsrLevel(const Adsr &env, double t, double held);

enum class Wave { Sine, Triangle, Saw, Square };

// Classic subtractive voice: detuned oscillators into a swept low-pass.
struct SynthPatch {
    Wave wave = Wave::Saw;
    int unison = 1;
    double detuneCents = 0.0;
    double subLevel = 0.0; // sine one octave down, for weight
    Adsr amp { 0.01, 0.1, 0.8, 0.2 };
    double cutoffHz = 2000.0;
    double keyTrack = 0.0; // cutoff follows pitch so high notes stay bright
    double cutoffEnvHz = 0.0;
    double cutoffDecay = 0.2;
    double resonance = 0.707;
    double vibratoHz = 0.0;
    double vibratoCents = 0.0;
    double vibratoDelay = 0.0;
    double drive = 0.0; // 0 = clean, higher = warmer saturation
};
void playSynth(Buffer &out, const Note &note, const SynthPatch &patch);

// Two-operator FM with an inharmonic ratio: the metallic ring of bells.
struct BellPatch {
    double ratio = 3.5;
    double index = 2.0;
    double indexDecay = 0.3;
    double decay = 1.0; // ring time while held
    double release = 0.3; // damping after the note ends
    double shimmer = 0.2; // the bright 2.76x partial of struck metal
};
void playBell(Buffer &out, const Note &note, const BellPatch &patch);

// Karplus-Strong string: a plucked, harp-like tone.
struct PluckPatch {
    double feedback = 0.995;
    double brightness = 0.6; // colour of the exciting noise burst
    double release = 0.08;
};
void playPluck(Buffer &out, const Note &note, const PluckPatch &patch);

// Pitch-swept sine: kick drums and the deep booms of the night level.
struct KickPatch {
    double startHz = 150.0;
    double endHz = 45.0;
    double sweepTime = 0.04;
    double decay = 0.3;
    double click = 0.3;
    double drive = 1.5;
};
void playKick(Buffer &out, const Note &note, const KickPatch &patch);

// Filtered noise with an optional tone body: snares, claps, hats, crashes.
struct NoisePatch {
    double lowCutHz = 200.0;
    double highCutHz = 8000.0;
    double attack = 0.001;
    double decay = 0.1;
    double toneHz = 0.0;
    double toneLevel = 0.0;
    double toneDecay = 0.05;
    int bursts = 1; // claps are several quick slaps heard as one
    double burstGap = 0.011;
};
void playNoiseHit(Buffer &out, const Note &note, const NoisePatch &patch);

} // namespace sfx

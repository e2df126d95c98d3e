// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Turns a compact description of a piece (key, chords, form, instruments) into
// a finished mono mix. Melodies are grown from short seeded motifs so every
// section has its own tune while repeats stay recognisable.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "instruments.h"

namespace sfx {

using Scale = std::array<int, 7>;
constexpr Scale Major = { 0, 2, 4, 5, 7, 9, 11 };
constexpr Scale Minor = { 0, 2, 3, 5, 7, 8, 10 };

// Which instruments play in a section.
enum Layer : unsigned {
    Pad = 1u << 0,
    Bass = 1u << 1,
    Arp = 1u << 2,
    Lead = 1u << 3,
    DrumsLight = 1u << 4,
    DrumsFull = 1u << 5,
    Fill = 1u << 6, // drum roll into the next section
    Crash = 1u << 7, // cymbal on the downbeat
};

struct Section {
    int bars;
    int progression; // index into Song::progressions
    unsigned layers;
    uint64_t melodySeed; // sections sharing a seed share their tune
    int transpose = 0; // semitones, for lifts into a final chorus
};

struct MelodyStyle {
    double grid; // beats between possible note onsets
    double density; // chance of a note on each grid step
    int octave; // octave above the key root
    double legato; // fraction of the gap to the next note that is held
};

struct Part {
    Voice voice;
    double gain = 1.0;
    double reverbSend = 0.0;
    double echoSend = 0.0;
};

struct DrumPart {
    Voice voice;
    std::string lightPattern; // 16 steps: X accent, x normal, o ghost, . rest
    std::string fullPattern;
    double gain = 1.0;
    double reverbSend = 0.0;
};

struct Song {
    double bpm;
    int rootMidi;
    Scale scale;
    bool raisedLeadingTone; // minor keys: major V chord for a stronger pull home
    std::vector<std::vector<int>> progressions; // chord root degree per bar
    std::vector<Section> sections;
    uint64_t seed;

    MelodyStyle melody;
    std::string bassPattern; // 16 steps: r root, o octave, f fifth, - tie, . rest
    std::string arpPattern; // 16 steps: digits pick chord tones upward, . rest
    int arpOctave;
    bool padSevenths;
    int padCenterMidi;

    Part lead, pad, bass, arp;
    std::vector<DrumPart> drums; // the first is the kick: it drives the ducking
    Part fill; // snare used for rolls
    Part crash;
    double duckDepth; // how much the kick pushes pads and bass aside

    double reverbRoom;
    double reverbDamping;
    double echoBeats;
    double echoFeedback;
    double fadeOutSeconds;
    double tailSeconds;
};

Buffer renderSong(const Song &song);

} // namespace sfx

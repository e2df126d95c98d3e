// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "songs.h"

namespace sfx {

namespace {

    // Turns instrument settings into playable voices and uses them to describe four complete songs
    // as constant data. The small factories bind a patch to its play function and hand back a
    // Voice, so that leads, pads, basses, arpeggios and drums all have one call shape; two
    // combinators wrap finished voices to stack them or shift their pitch. No sound is made while
    // a Song is being built: a voice runs only when it is later called with a buffer and a note.
    // The songs are shared constants, so a voice must keep whatever it needs inside itself and
    // hold nothing that changes from note to note.
    Voice synth(const SynthPatch &p)
    {
        // The patch is copied into the closure because the songs pass temporaries, such as the
        // synth({ .unison = 3, ... }) of a pad, and these are gone once the song's initialiser has
        // finished. Capturing p by reference would leave the Voice reading a dead object when the
        // first note is played.
        return [p](Buffer &out, const Note &n) { playSynth(out, n, p); };
    }

    // Fields that a song leaves out of its braces keep the defaults of BellPatch. The lead of
    // Sorlabelles names no ratio and so rings at 3.5, while Moon's arpeggio asks for 4.0 and Sun's
    // lead for 2.0. Changing a default therefore alters those songs that rely on it and no others.
    // Designated fields must also stay in the order in which the struct declares them, or the
    // initialiser does not compile.
    Voice bell(const BellPatch &p)
    {
        // The lambda is not mutable, so the captured patch stays constant and each note starts
        // from the same settings, however many were played before it. Anything that should differ
        // between notes has to come in through the Note: its start, length, frequency or velocity.
        return [p](Buffer &out, const Note &n) { playBell(out, n, p); };
    }

    // A pluck patch holds no pitch, only how the string rings, how bright its attack is and how it
    // is damped. The pitch comes from the note, so one Voice serves a whole arpeggio, as it does
    // in Sorlabelles.
    Voice pluck(const PluckPatch &p)
    {
        // A Voice takes a buffer and a note, whereas playPluck wants a patch as its third
        // argument. Binding the patch here closes that gap, and it lets a Song hold plucks, bells
        // and synths in the same kind of field. The buffer is passed by reference, so the note is
        // added to the caller's own samples.
        return [p](Buffer &out, const Note &n) { playPluck(out, n, p); };
    }

    // Unlike the melodic voices, a kick has its pitch in the patch: it sweeps from startHz to
    // endHz, and the note's freq plays no part. Each song must therefore tune its own drum.
    // Sorlabelles falls from 120 to 50 Hz in a light thump, Moon from 90 to 34 Hz over a longer
    // sweep for its distant boom.
    Voice kick(const KickPatch &p)
    {
        // Start and velocity still come from the note, so a single patch can give both strong and
        // weak hits. The same closure is called for each hit, which is why the patch has to live
        // as long as the Voice does.
        return [p](Buffer &out, const Note &n) { playKick(out, n, p); };
    }

    // One noise generator covers claps, shakers, hats, snares, rolls and crashes; the band limits
    // and the decay make the difference. Bursts defaults to 1, and a clap sets 3: with the default
    // gap of 0.011 s its slaps begin at 0, 0.011 and 0.022 s, close enough to be heard as one. The
    // tone body is silent unless toneLevel is raised from its default of 0.
    Voice noiseHit(const NoisePatch &p)
    {
        // Each call of noiseHit makes its own copy, so a named patch such as StealthSnare can feed
        // both the drum and the fill. The two voices start out equal but are independent, and each
        // sits in a part with its own gain and reverb send.
        return [p](Buffer &out, const Note &n) { playNoiseHit(out, n, p); };
    }

    // Two instruments sounding as one, e.g. a bell strike over a sustained tone.
    Voice layered(Voice a, double gainA, Voice b, double gainB)
    {
        // Both voices are captured by value, each bringing along its own patch, so the result
        // stands alone and can itself be layered or shifted. Sun does this with a bell that has
        // already been through octaveUp. A reference to a or b would dangle as soon as layered
        // returned.
        return [a, gainA, b, gainB](Buffer &out, const Note &n) {
            // The gains scale velocity, not the finished samples, so an instrument that reacts to
            // velocity in other ways than loudness would change there too. In Sorlabelles a note
            // of velocity 0.5 reaches the bell at 0.5 * 0.8 = 0.4 and the triangle at 0.5 * 0.35 =
            // 0.175. Keep each gain between 0 and 1, or a full-velocity note leaves the 0..1 range
            // that Note gives for vel.
            a(out, { n.start, n.dur, n.freq, n.vel * gainA });
            // The second voice adds to the same buffer and does not replace what the first one
            // wrote, so both are heard. It gets the same start and duration, which means that the
            // two are struck and let go together; after that each fades by its own release. The
            // braces fill Note by position, and as its four fields are all doubles, a swapped pair
            // would still compile.
            b(out, { n.start, n.dur, n.freq, n.vel * gainB });
        };
    }

    // An instrument played an octave above the written note.
    Voice octaveUp(Voice v)
    {
        // Twice the frequency is one octave in any key: A3 at 220 Hz becomes A4 at 440 Hz. Start,
        // duration and velocity pass through unchanged, so the raised part stays in step with
        // whatever it is layered over. The caller's note is const and is left alone; v gets a new
        // one. Wrapping a drum this way would have no effect, since drums ignore freq.
        return [v](Buffer &out, const Note &n) { v(out, { n.start, n.dur, n.freq * 2.0, n.vel }); };
    }

    // Layers are bit flags, so a section can add to this set with |: Band | Lead | DrumsLight
    // turns on five layers. Band itself has neither melody nor drums, and sections have to ask for
    // those. All four songs build on it, so an extra flag here would be heard in each of them.
    constexpr unsigned Band = Pad | Bass | Arp;
    // Despite its name this leaves out DrumsLight. The light and full flags stand for two
    // alternative patterns of the same drums, and no section in these songs sets both. The third
    // section of Sorlabelles spells out the same set of flags by hand, so it will not follow if
    // this constant changes.
    constexpr unsigned Everything = Band | Lead | DrumsFull | Crash | Fill;

} // namespace

// Level 1: a sunny, sweet D major with chiming bells over a plucked harp.
const Song Sorlabelles {
    .bpm = 112.0,
    .rootMidi = 62, // D4
    .scale = Major,
    .raisedLeadingTone = false,
    .progressions = { { 0, 4, 5, 3 }, { 3, 4, 2, 5 }, { 5, 3, 0, 4 } },
    // bars, progression, layers, melody seed
    .sections = {
        { 8, 0, Pad | Arp | Lead | Fill, 11 },
        { 16, 0, Band | Lead | DrumsLight | Fill, 101 },
        { 16, 1, Band | Lead | DrumsFull | Crash | Fill, 202 },
        { 8, 2, Pad | Arp | Lead | DrumsLight | Fill, 303 },
        { 16, 0, Band | Lead | DrumsLight | Crash | Fill, 101 },
        { 16, 1, Everything, 202 },
        { 8, 0, Pad | Arp | Lead | DrumsLight, 404 },
    },
    .seed = 0xA11CE,
    .melody = { .grid = 0.5, .density = 0.5, .octave = 1, .legato = 0.9 },
    .bassPattern = "r-----r-f-----o-",
    .arpPattern = "0.1.2.3.4.3.2.1.",
    .arpOctave = 0,
    .padSevenths = true,
    .padCenterMidi = 60,
    .lead = { .voice = layered(bell({ .index = 1.6, .indexDecay = 0.25, .decay = 1.2, .release = 0.35,
                                   .shimmer = 0.18 }),
                  0.8,
                  // A soft triangle under each bell, so that melodies sing rather than ping.
                  synth({ .wave = Wave::Triangle,
                      .amp = { 0.04, 0.3, 0.5, 0.3 },
                      .cutoffHz = 2500.0,
                      .vibratoHz = 5.0,
                      .vibratoCents = 6.0,
                      .vibratoDelay = 0.3 }),
                  0.35),
        .gain = 0.30,
        .reverbSend = 0.25,
        .echoSend = 0.22 },
    .pad = { .voice = synth({ .unison = 3,
                 .detuneCents = 9.0,
                 .amp = { 0.5, 0.5, 0.8, 0.8 },
                 .cutoffHz = 900.0,
                 .resonance = 0.8 }),
        .gain = 0.07,
        .reverbSend = 0.4 },
    .bass = { .voice = synth({ .wave = Wave::Triangle,
                  .subLevel = 0.6,
                  .amp = { 0.005, 0.2, 0.7, 0.08 },
                  .cutoffHz = 700.0 }),
        .gain = 0.28,
        .reverbSend = 0.05 },
    .arp = { .voice = pluck({ .feedback = 0.996, .brightness = 0.5, .release = 0.1 }),
        .gain = 0.30,
        .reverbSend = 0.3,
        .echoSend = 0.1 },
    .drums = {
        { .voice = kick({ .startHz = 120.0, .endHz = 50.0, .sweepTime = 0.035, .decay = 0.22, .click = 0.1, .drive = 1.2 }),
            .lightPattern = "X.......X.......",
            .fullPattern = "X.....x.X.......",
            .gain = 0.55 },
        { .voice = noiseHit({ .lowCutHz = 800.0, .highCutHz = 5000.0, .decay = 0.08, .bursts = 3 }), // a clap
            .lightPattern = "....o.......o...",
            .fullPattern = "....x.......x..o",
            .gain = 0.35,
            .reverbSend = 0.3 },
        { .voice = noiseHit({ .lowCutHz = 5000.0, .highCutHz = 11000.0, .attack = 0.006, .decay = 0.035 }), // a shaker
            .lightPattern = "..x...x...x...x.",
            .fullPattern = "o.x.o.xoo.x.o.xo",
            .gain = 0.12 },
    },
    .fill = { .voice = noiseHit({ .lowCutHz = 600.0,
                  .highCutHz = 6000.0,
                  .decay = 0.06,
                  .toneHz = 220.0,
                  .toneLevel = 0.3,
                  .toneDecay = 0.04 }),
        .gain = 0.25,
        .reverbSend = 0.2 },
    .crash = { .voice = noiseHit({ .lowCutHz = 4000.0, .highCutHz = 12000.0, .attack = 0.002, .decay = 0.7 }),
        .gain = 0.10,
        .reverbSend = 0.3 },
    .duckDepth = 0.15,
    .reverbRoom = 0.82,
    .reverbDamping = 0.3,
    .echoBeats = 0.75,
    .echoFeedback = 0.3,
    .fadeOutSeconds = 12.0,
    .tailSeconds = 3.0,
};

namespace {
    // Stealth's snare plays its rolls too.
    const NoisePatch StealthSnare {
        .lowCutHz = 1000.0, .highCutHz = 10000.0, .decay = 0.09, .toneHz = 200.0, .toneLevel = 0.5
    };
} // namespace

// Level 2: E minor at a run, a pulsing eighth-note bass and tight snare.
const Song Stealth {
    .bpm = 138.0,
    .rootMidi = 52, // E3
    .scale = Minor,
    .raisedLeadingTone = true,
    .progressions = { { 0, 5, 2, 6 }, { 0, 3, 5, 4 }, { 5, 6, 0, 0 }, { 3, 0, 5, 4 } },
    // bars, progression, layers, melody seed
    .sections = {
        { 8, 0, Bass | DrumsLight | Fill, 1 },
        { 8, 0, Band | DrumsLight | Fill, 2 },
        { 16, 0, Everything, 1001 },
        { 16, 1, Everything, 2002 },
        { 8, 3, Pad | Arp | Lead, 3003 },
        { 8, 2, Band | DrumsLight | Fill, 4 },
        { 16, 0, Everything, 1001 },
        { 16, 1, Everything, 2002 },
        { 12, 0, Band | DrumsLight, 5 },
    },
    .seed = 0x57EA17,
    .melody = { .grid = 0.25, .density = 0.32, .octave = 1, .legato = 0.8 },
    .bassPattern = "r-r-r-r-r-r-r-o-",
    .arpPattern = "0120312031204321",
    .arpOctave = 1,
    .padSevenths = false,
    .padCenterMidi = 62,
    .lead = { .voice = synth({ .wave = Wave::Square,
                  .unison = 2,
                  .detuneCents = 6.0,
                  .amp = { 0.005, 0.15, 0.7, 0.1 },
                  .cutoffHz = 1200.0,
                  .keyTrack = 1.0,
                  .cutoffEnvHz = 2500.0,
                  .cutoffDecay = 0.15,
                  .vibratoHz = 5.5,
                  .vibratoCents = 10.0,
                  .vibratoDelay = 0.2 }),
        .gain = 0.22,
        .reverbSend = 0.2,
        .echoSend = 0.25 },
    .pad = { .voice = synth({ .unison = 3,
                 .detuneCents = 11.0,
                 .amp = { 0.3, 0.4, 0.8, 0.5 },
                 .cutoffHz = 700.0,
                 .resonance = 1.0 }),
        .gain = 0.08,
        .reverbSend = 0.35 },
    .bass = { .voice = synth({ .subLevel = 0.5,
                  .amp = { 0.003, 0.12, 0.6, 0.04 },
                  .cutoffHz = 350.0,
                  .cutoffEnvHz = 1400.0,
                  .cutoffDecay = 0.07,
                  .resonance = 1.3,
                  .drive = 1.5 }),
        .gain = 0.32 },
    // A ticking square, like a clock counting down.
    .arp = { .voice = synth({ .wave = Wave::Square,
                 .amp = { 0.002, 0.1, 0.0, 0.04 },
                 .cutoffHz = 900.0,
                 .cutoffEnvHz = 3000.0,
                 .cutoffDecay = 0.05 }),
        .gain = 0.07,
        .reverbSend = 0.3,
        .echoSend = 0.2 },
    .drums = {
        { .voice = kick({ .startHz = 180.0, .endHz = 48.0, .sweepTime = 0.03, .decay = 0.2, .click = 0.4, .drive = 2.0 }),
            .lightPattern = "X.......X.......",
            .fullPattern = "X.....X...X..x..",
            .gain = 0.6 },
        { .voice = noiseHit(StealthSnare),
            .lightPattern = "............x...",
            .fullPattern = "....X.......X..o",
            .gain = 0.4,
            .reverbSend = 0.25 },
        { .voice = noiseHit({ .lowCutHz = 7000.0, .highCutHz = 14000.0, .decay = 0.025 }), // a hi-hat
            .lightPattern = "x.o.x.o.x.o.x.o.",
            .fullPattern = "xoxoxoXoxoxoxoXo",
            .gain = 0.13 },
    },
    .fill = { .voice = noiseHit(StealthSnare), .gain = 0.3, .reverbSend = 0.2 },
    .crash = { .voice = noiseHit({ .lowCutHz = 3500.0, .highCutHz = 12000.0, .attack = 0.002, .decay = 0.6 }),
        .gain = 0.12,
        .reverbSend = 0.25 },
    .duckDepth = 0.35,
    .reverbRoom = 0.7,
    .reverbDamping = 0.4,
    .echoBeats = 0.75,
    .echoFeedback = 0.35,
    .fadeOutSeconds = 10.0,
    .tailSeconds = 3.0,
};

namespace {
    // A snare far away, heard mostly through the reverb; it plays the rolls too.
    const NoisePatch MoonSnare { .lowCutHz = 300.0,
        .highCutHz = 5000.0,
        .attack = 0.002,
        .decay = 0.2,
        .toneHz = 150.0,
        .toneLevel = 0.5,
        .toneDecay = 0.1 };
} // namespace

// Level 3: D minor at night: slow swelling pads, a wavering ghost of a
// melody, a clock ticking and a deep drum far away.
const Song Moon {
    .bpm = 72.0,
    .rootMidi = 50, // D3
    .scale = Minor,
    .raisedLeadingTone = true,
    .progressions = { { 0, 5, 3, 4 }, { 0, 6, 5, 4 }, { 3, 0, 5, 4 }, { 5, 3, 0, 4 } },
    // bars, progression, layers, melody seed
    .sections = {
        { 4, 0, Pad | Arp, 1 },
        { 8, 0, Pad | Lead | DrumsLight, 5001 },
        { 8, 1, Band | Lead | DrumsFull, 6002 },
        { 4, 2, Pad | Arp, 2 },
        { 8, 0, Band | Lead | DrumsLight, 5001 },
        { 8, 1, Band | Lead | DrumsFull | Fill, 6002 },
        { 8, 3, Band | Lead | DrumsFull | Crash, 7003 },
        { 8, 0, Pad | Arp | Lead | DrumsLight, 8004 },
    },
    .seed = 0x300,
    .melody = { .grid = 0.5, .density = 0.3, .octave = 2, .legato = 1.0 },
    .bassPattern = "r-----------f---",
    .arpPattern = "0...1...2...4...",
    .arpOctave = 2,
    .padSevenths = false,
    .padCenterMidi = 57,
    .lead = { .voice = synth({ .wave = Wave::Triangle,
                  .unison = 2,
                  .detuneCents = 7.0, // slow beating between the two makes it waver
                  .amp = { 0.12, 0.3, 0.8, 0.6 },
                  .cutoffHz = 2200.0,
                  .vibratoHz = 5.2,
                  .vibratoCents = 18.0,
                  .vibratoDelay = 0.25 }),
        .gain = 0.22,
        .reverbSend = 0.45,
        .echoSend = 0.35 },
    .pad = { .voice = synth({ .unison = 4,
                 .detuneCents = 12.0,
                 .amp = { 1.5, 1.0, 0.8, 2.0 },
                 .cutoffHz = 520.0,
                 .resonance = 1.2 }),
        .gain = 0.11,
        .reverbSend = 0.5 },
    .bass = { .voice = synth({ .wave = Wave::Sine,
                  .subLevel = 0.3,
                  .amp = { 0.05, 0.5, 0.8, 0.5 },
                  .cutoffHz = 400.0,
                  .drive = 1.2 }),
        .gain = 0.35 },
    .arp = { .voice = bell({ .ratio = 4.0, .index = 1.0, .indexDecay = 0.4, .decay = 1.5, .release = 0.6, .shimmer = 0.3 }),
        .gain = 0.10,
        .reverbSend = 0.6,
        .echoSend = 0.3 },
    .drums = {
        { .voice = kick({ .startHz = 90.0, .endHz = 34.0, .sweepTime = 0.08, .decay = 0.6, .click = 0.15, .drive = 2.0 }),
            .lightPattern = "X...............",
            .fullPattern = "X.........X.....",
            .gain = 0.75,
            .reverbSend = 0.2 },
        { .voice = noiseHit(MoonSnare), .lightPattern = "", .fullPattern = "........X.......", .gain = 0.3, .reverbSend = 0.7 },
        { .voice = noiseHit({ .lowCutHz = 5000.0, .highCutHz = 9000.0, .decay = 0.012 }), // the clock's tick
            .lightPattern = "x...o...x...o...",
            .fullPattern = "x.o.x.o.x.o.x.o.",
            .gain = 0.1,
            .reverbSend = 0.4 },
    },
    .fill = { .voice = noiseHit(MoonSnare), .gain = 0.12, .reverbSend = 0.35 },
    .crash = { .voice = noiseHit({ .lowCutHz = 1500.0, .highCutHz = 6000.0, .attack = 0.01, .decay = 1.4 }),
        .gain = 0.12,
        .reverbSend = 0.6 },
    .duckDepth = 0.0,
    .reverbRoom = 0.9,
    .reverbDamping = 0.5,
    .echoBeats = 0.75,
    .echoFeedback = 0.45,
    .fadeOutSeconds = 14.0,
    .tailSeconds = 5.0,
};

namespace {
    // The last chorus of the finale is lifted a tone.
    constexpr int SunFinalLift = 2;
    // Sun's snare, three quick slaps like a clap; it plays the rolls too.
    const NoisePatch SunClapSnare {
        .lowCutHz = 900.0, .highCutHz = 9000.0, .toneHz = 190.0, .toneLevel = 0.4, .bursts = 3, .burstGap = 0.01
    };
} // namespace

// Level 4, the finale: A major at full gallop, lifting a tone for the last chorus.
const Song Sun {
    .bpm = 160.0,
    .rootMidi = 57, // A3
    .scale = Major,
    .raisedLeadingTone = false,
    .progressions = { { 0, 2, 3, 4 }, { 5, 3, 0, 4 }, { 0, 5, 3, 4 }, { 5, 3, 4, 4 } },
    // bars, progression, layers, melody seed, transposition
    .sections = {
        { 8, 0, Pad | Arp | DrumsLight | Fill, 1 },
        { 16, 0, Everything, 9001 },
        { 16, 1, Everything, 9102 },
        { 16, 2, Everything, 9203 },
        { 8, 3, Pad | Arp | Lead, 9304 },
        { 8, 3, Band | DrumsLight | Fill, 2 },
        { 16, 0, Everything, 9001 },
        { 16, 1, Everything, 9102 },
        { 16, 1, Everything, 9102, SunFinalLift },
        { 8, 0, Band | Lead | DrumsLight | Crash, 9405, SunFinalLift },
    },
    .seed = 0x5A1,
    .melody = { .grid = 0.5, .density = 0.55, .octave = 1, .legato = 0.85 },
    .bassPattern = "r-o-r-o-r-o-r-o-",
    .arpPattern = "0123012301230123",
    .arpOctave = 1,
    .padSevenths = false,
    .padCenterMidi = 64,
    .lead = { .voice = layered(synth({ .unison = 3,
                                   .detuneCents = 10.0,
                                   .amp = { 0.005, 0.2, 0.75, 0.12 },
                                   .cutoffHz = 1500.0,
                                   .keyTrack = 1.5,
                                   .cutoffEnvHz = 3000.0,
                                   .vibratoHz = 5.5,
                                   .vibratoCents = 12.0,
                                   .vibratoDelay = 0.2 }),
                  1.0,
                  octaveUp(bell({ .ratio = 2.0,
                      .index = 1.2,
                      .indexDecay = 0.2,
                      .decay = 0.6,
                      .release = 0.2,
                      .shimmer = 0.15 })),
                  0.25),
        .gain = 0.22,
        .reverbSend = 0.2,
        .echoSend = 0.2 },
    .pad = { .voice = synth({ .unison = 5, .detuneCents = 18.0, .amp = { 0.05, 0.3, 0.7, 0.3 }, .cutoffHz = 2200.0 }),
        .gain = 0.07,
        .reverbSend = 0.3 },
    .bass = { .voice = synth({ .subLevel = 0.6,
                  .amp = { 0.003, 0.1, 0.7, 0.04 },
                  .cutoffHz = 500.0,
                  .cutoffEnvHz = 1500.0,
                  .cutoffDecay = 0.1,
                  .drive = 1.5 }),
        .gain = 0.3 },
    .arp = { .voice = synth({ .amp = { 0.002, 0.12, 0.0, 0.05 },
                 .cutoffHz = 1500.0,
                 .cutoffEnvHz = 4000.0,
                 .cutoffDecay = 0.06 }),
        .gain = 0.06,
        .reverbSend = 0.25,
        .echoSend = 0.15 },
    .drums = {
        { .voice = kick({ .startHz = 200.0, .endHz = 50.0, .sweepTime = 0.03, .decay = 0.2, .click = 0.35, .drive = 2.0 }),
            .lightPattern = "X.......X.......",
            .fullPattern = "X...X...X...X...",
            .gain = 0.6 },
        { .voice = noiseHit(SunClapSnare),
            .lightPattern = "",
            .fullPattern = "....X.......X...",
            .gain = 0.35,
            .reverbSend = 0.25 },
        { .voice = noiseHit({ .lowCutHz = 6000.0, .highCutHz = 14000.0, .attack = 0.002, .decay = 0.07 }), // open hi-hat
            .lightPattern = "..x...x...x...x.",
            .fullPattern = "..x...x...x...x.",
            .gain = 0.1 },
        { .voice = noiseHit({ .lowCutHz = 8000.0, .highCutHz = 15000.0, .decay = 0.018 }), // closed hi-hat
            .lightPattern = "",
            .fullPattern = "xox.xox.xox.xoxo",
            .gain = 0.08 },
    },
    .fill = { .voice = noiseHit(SunClapSnare), .gain = 0.3, .reverbSend = 0.2 },
    .crash = { .voice = noiseHit({ .lowCutHz = 3500.0, .highCutHz = 13000.0, .attack = 0.002, .decay = 0.8 }),
        .gain = 0.13,
        .reverbSend = 0.3 },
    .duckDepth = 0.4,
    .reverbRoom = 0.75,
    .reverbDamping = 0.35,
    .echoBeats = 0.75,
    .echoFeedback = 0.3,
    .fadeOutSeconds = 10.0,
    .tailSeconds = 3.0,
};

} // namespace sfx

// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "songs.hpp"

namespace sfx {

namespace {

    // Builds four songs on demand, one function for each, out of instrument patches, note patterns
    // and mix settings. The factories at the top bind a patch to its play function and return a
    // Voice; each song function then fills its patches, wraps them as voices, stores them in a
    // local Song and returns it by value. Rendering happens later, when the voices are called with
    // a buffer and notes. Since the patches are locals that end with the function, the voices must
    // own copies of them. Nothing is shared between calls, so songs can be built on several
    // threads at once.
    Voice synth(const SynthPatch &p)
    {
        // Copying p is what lets the song functions pass local patches: glow, warmPad and the rest
        // are destroyed on return, while the Voice lives on inside the Song.
        return [p](Buffer &out, const Note &n) { playSynth(out, n, p); };
    }

    Voice bell(const BellPatch &p)
    {
        return [p](Buffer &out, const Note &n) { playBell(out, n, p); };
    }

    Voice pluck(const PluckPatch &p)
    {
        return [p](Buffer &out, const Note &n) { playPluck(out, n, p); };
    }

    Voice kick(const KickPatch &p)
    {
        return [p](Buffer &out, const Note &n) { playKick(out, n, p); };
    }

    Voice noiseHit(const NoisePatch &p)
    {
        // A patch can be handed over more than once, as with the snares that also play the fills;
        // each Voice then has its own copy.
        return [p](Buffer &out, const Note &n) { playNoiseHit(out, n, p); };
    }

    // Two instruments sounding as one, e.g. a bell strike over a sustained tone.
    Voice layered(Voice a, double gainA, Voice b, double gainB)
    {
        return [a, gainA, b, gainB](Buffer &out, const Note &n) {
            // Each layer is balanced through its velocity: at 0.8 for the bell and 0.35 for the
            // triangle, a note of velocity 0.5 is played at 0.4 and 0.175.
            a(out, { n.start, n.dur, n.freq, n.vel * gainA });
            b(out, { n.start, n.dur, n.freq, n.vel * gainB });
        };
    }

    // An instrument played an octave above the written note.
    Voice octaveUp(Voice v)
    {
        // Doubling the frequency raises the note by an octave, from 220 to 440 Hz for example, and
        // leaves its timing and velocity as they were.
        return [v](Buffer &out, const Note &n) { v(out, { n.start, n.dur, n.freq * 2.0, n.vel }); };
    }

    constexpr unsigned kBand = kPad | kBass | kArp;
    // Holds the full drums but not kDrumsLight; the sections below choose one or the other and
    // never both.
    constexpr unsigned kEverything = kBand | kLead | kDrumsFull | kCrash | kFill;

} // namespace

// Level 1: a sunny, sweet D major with chiming bells over a plucked harp.
Song sorlabelles()
{
    constexpr double kTempo = 112.0;
    constexpr int kKeyD4 = 62;

    // The 0.04 s attack lets the bell's strike come through first, with the triangle swelling in
    // behind it.
    SynthPatch glow; // soft triangle under each bell so melodies sing, not just ping
    glow.wave = Wave::Triangle;
    glow.amp = { 0.04, 0.3, 0.5, 0.3 };
    glow.cutoffHz = 2500.0;
    glow.vibratoHz = 5.0;
    glow.vibratoCents = 6.0;
    glow.vibratoDelay = 0.3;
    // Filled by position, so the values depend on the field order of BellPatch: ratio, index,
    // indexDecay, decay, release, shimmer. All are doubles, and a changed order would still
    // compile but sound different.
    BellPatch chime { 3.5, 1.6, 0.25, 1.2, 0.35, 0.18 };

    SynthPatch warmPad;
    warmPad.unison = 3;
    warmPad.detuneCents = 9.0;
    warmPad.amp = { 0.5, 0.5, 0.8, 0.8 };
    warmPad.cutoffHz = 900.0;
    warmPad.resonance = 0.8;

    SynthPatch roundBass;
    roundBass.wave = Wave::Triangle;
    roundBass.subLevel = 0.6;
    roundBass.amp = { 0.005, 0.2, 0.7, 0.08 };
    roundBass.cutoffHz = 700.0;

    Song s;
    s.bpm = kTempo;
    s.rootMidi = kKeyD4;
    s.scale = kMajor;
    s.raisedLeadingTone = false;
    s.progressions = { { 0, 4, 5, 3 }, { 3, 4, 2, 5 }, { 5, 3, 0, 4 } };
    // Each row gives bars, progression, layers and melody seed. The progression counts from 0 and
    // must stay below the number of lists above, here 3. Rows that share a progression and a seed,
    // such as the two with 202, are meant as returns of one passage, so change them together. The
    // rows add up to 88 bars, about 189 s at 112 bpm with four beats to a bar.
    s.sections = {
        { 8, 0, kPad | kArp | kLead | kFill, 11 },
        { 16, 0, kBand | kLead | kDrumsLight | kFill, 101 },
        { 16, 1, kBand | kLead | kDrumsFull | kCrash | kFill, 202 },
        { 8, 2, kPad | kArp | kLead | kDrumsLight | kFill, 303 },
        { 16, 0, kBand | kLead | kDrumsLight | kCrash | kFill, 101 },
        { 16, 1, kEverything, 202 },
        { 8, 0, kPad | kArp | kLead | kDrumsLight, 404 },
    };
    s.seed = 0xA11CE;
    s.melody = { 0.5, 0.5, 1, 0.9 };
    // Sixteen characters make one bar, four to a beat, so at 112 bpm a step lasts 60 / 112 / 4, or
    // about 0.134 s. The arpeggio and drum patterns use the same grid.
    s.bassPattern = "r-----r-f-----o-";
    s.arpPattern = "0.1.2.3.4.3.2.1.";
    s.arpOctave = 0;
    s.padSevenths = true;
    s.padCenterMidi = 60;

    // After the voice come gain, reverb send and echo send, in that order; the parts below follow
    // the same layout.
    s.lead = { layered(bell(chime), 0.8, synth(glow), 0.35), 0.30, 0.25, 0.22 };
    s.pad = { synth(warmPad), 0.07, 0.4, 0.0 };
    s.bass = { synth(roundBass), 0.28, 0.05, 0.0 };
    s.arp = { pluck({ 0.996, 0.5, 0.1 }), 0.30, 0.3, 0.1 };

    const KickPatch softKick { 120.0, 50.0, 0.035, 0.22, 0.1, 1.2 };
    // Reaching the burst count by position means writing out the fields before it, including a
    // tone body that is switched off with a level of 0.0. Three bursts 0.011 s apart put the last
    // slap 0.022 s after the first.
    const NoisePatch clap { 800.0, 5000.0, 0.001, 0.08, 0.0, 0.0, 0.05, 3, 0.011 };
    const NoisePatch shaker { 5000.0, 11000.0, 0.006, 0.035, 0.0, 0.0, 0.05, 1, 0.011 };
    s.drums = {
        { kick(softKick), "X.......X.......", "X.....x.X......." },
        { noiseHit(clap), "....o.......o...", "....x.......x..o" },
        { noiseHit(shaker), "..x...x...x...x.", "o.x.o.xoo.x.o.xo" },
    };
    // These settings go by position in the list above: 0 is the kick, 1 the clap, 2 the shaker.
    // They must come after it, because assigning the list replaces all the entries. Reordering the
    // drums means renumbering these lines too.
    s.drums[0].gain = 0.55;
    s.drums[1].gain = 0.35;
    s.drums[1].reverbSend = 0.3;
    s.drums[2].gain = 0.12;
    s.fill = { noiseHit({ 600.0, 6000.0, 0.001, 0.06, 220.0, 0.3, 0.04, 1, 0.011 }), 0.25, 0.2, 0.0 };
    s.crash = { noiseHit({ 4000.0, 12000.0, 0.002, 0.7, 0.0, 0.0, 0.05, 1, 0.011 }), 0.10, 0.3, 0.0 };
    s.duckDepth = 0.15;

    s.reverbRoom = 0.82;
    s.reverbDamping = 0.3;
    // Three quarters of a beat is three sixteenth steps, about 0.40 s at this tempo, so echoes
    // fall on the grid but off the beat.
    s.echoBeats = 0.75;
    s.echoFeedback = 0.3;
    s.fadeOutSeconds = 12.0;
    s.tailSeconds = 3.0;
    return s;
}

// Level 2: E minor at a run, a pulsing eighth-note bass and tight snare.
Song stealth()
{
    constexpr double kTempo = 138.0;
    constexpr int kKeyE3 = 52;

    SynthPatch edgeLead;
    edgeLead.wave = Wave::Square;
    edgeLead.unison = 2;
    edgeLead.detuneCents = 6.0;
    edgeLead.amp = { 0.005, 0.15, 0.7, 0.1 };
    edgeLead.cutoffHz = 1200.0;
    edgeLead.keyTrack = 1.0;
    edgeLead.cutoffEnvHz = 2500.0;
    edgeLead.cutoffDecay = 0.15;
    edgeLead.vibratoHz = 5.5;
    edgeLead.vibratoCents = 10.0;
    edgeLead.vibratoDelay = 0.2;

    SynthPatch shadowPad;
    shadowPad.unison = 3;
    shadowPad.detuneCents = 11.0;
    shadowPad.amp = { 0.3, 0.4, 0.8, 0.5 };
    shadowPad.cutoffHz = 700.0;
    shadowPad.resonance = 1.0;

    SynthPatch pulseBass;
    pulseBass.subLevel = 0.5;
    pulseBass.amp = { 0.003, 0.12, 0.6, 0.04 };
    pulseBass.cutoffHz = 350.0;
    pulseBass.cutoffEnvHz = 1400.0;
    pulseBass.cutoffDecay = 0.07;
    pulseBass.resonance = 1.3;
    pulseBass.drive = 1.5;

    SynthPatch ticker;
    ticker.wave = Wave::Square;
    // With a sustain of 0.0 each note dies away by itself, however long it is held. Attack and
    // decay take about 0.102 s, just inside the 0.109 s of one step at 138 bpm, which keeps the
    // ticks apart.
    ticker.amp = { 0.002, 0.1, 0.0, 0.04 };
    ticker.cutoffHz = 900.0;
    ticker.cutoffEnvHz = 3000.0;
    ticker.cutoffDecay = 0.05;

    Song s;
    s.bpm = kTempo;
    s.rootMidi = kKeyE3;
    s.scale = kMinor;
    s.raisedLeadingTone = true;
    s.progressions = { { 0, 5, 2, 6 }, { 0, 3, 5, 4 }, { 5, 6, 0, 0 }, { 3, 0, 5, 4 } };
    // The rows with seeds 1001 and 2002 come twice as a pair and should be edited as one. In all
    // 108 bars, about 188 s.
    s.sections = {
        { 8, 0, kBass | kDrumsLight | kFill, 1 },
        { 8, 0, kBand | kDrumsLight | kFill, 2 },
        { 16, 0, kEverything, 1001 },
        { 16, 1, kEverything, 2002 },
        { 8, 3, kPad | kArp | kLead, 3003 },
        { 8, 2, kBand | kDrumsLight | kFill, 4 },
        { 16, 0, kEverything, 1001 },
        { 16, 1, kEverything, 2002 },
        { 12, 0, kBand | kDrumsLight, 5 },
    };
    s.seed = 0x57EA17;
    s.melody = { 0.25, 0.32, 1, 0.8 };
    s.bassPattern = "r-r-r-r-r-r-r-o-";
    s.arpPattern = "0120312031204321";
    s.arpOctave = 1;
    s.padSevenths = false;
    s.padCenterMidi = 62;

    s.lead = { synth(edgeLead), 0.22, 0.2, 0.25 };
    s.pad = { synth(shadowPad), 0.08, 0.35, 0.0 };
    s.bass = { synth(pulseBass), 0.32, 0.0, 0.0 };
    s.arp = { synth(ticker), 0.07, 0.3, 0.2 };

    const KickPatch punchKick { 180.0, 48.0, 0.03, 0.2, 0.4, 2.0 };
    // Kept as a named patch because the drum part and the fill both use it, so a change here is
    // heard in the beat and in the rolls.
    const NoisePatch snare { 1000.0, 10000.0, 0.001, 0.09, 200.0, 0.5, 0.05, 1, 0.011 };
    const NoisePatch hat { 7000.0, 14000.0, 0.001, 0.025, 0.0, 0.0, 0.05, 1, 0.011 };
    s.drums = {
        { kick(punchKick), "X.......X.......", "X.....X...X..x.." },
        { noiseHit(snare), "............x...", "....X.......X..o" },
        { noiseHit(hat), "x.o.x.o.x.o.x.o.", "xoxoxoXoxoxoxoXo" },
    };
    s.drums[0].gain = 0.6;
    s.drums[1].gain = 0.4;
    s.drums[1].reverbSend = 0.25;
    s.drums[2].gain = 0.13;
    s.fill = { noiseHit(snare), 0.3, 0.2, 0.0 };
    s.crash = { noiseHit({ 3500.0, 12000.0, 0.002, 0.6, 0.0, 0.0, 0.05, 1, 0.011 }), 0.12, 0.25, 0.0 };
    s.duckDepth = 0.35;

    s.reverbRoom = 0.7;
    s.reverbDamping = 0.4;
    s.echoBeats = 0.75;
    s.echoFeedback = 0.35;
    s.fadeOutSeconds = 10.0;
    s.tailSeconds = 3.0;
    return s;
}

// Level 3: D minor at night: slow swelling pads, a wavering ghost of a
// melody, a clock ticking and a deep drum far away.
Song moon()
{
    constexpr double kTempo = 72.0;
    constexpr int kKeyD3 = 50;

    SynthPatch ghost;
    ghost.wave = Wave::Triangle;
    ghost.unison = 2;
    ghost.detuneCents = 7.0; // slow beating between the two makes it waver
    ghost.amp = { 0.12, 0.3, 0.8, 0.6 };
    ghost.cutoffHz = 2200.0;
    ghost.vibratoHz = 5.2;
    ghost.vibratoCents = 18.0;
    ghost.vibratoDelay = 0.25;

    SynthPatch nightPad;
    nightPad.unison = 4;
    nightPad.detuneCents = 12.0;
    // A bar lasts 3.33 s at 72 bpm, so the 1.5 s attack takes nearly half of one, and the 2.0 s
    // release carries on well after the note has ended.
    nightPad.amp = { 1.5, 1.0, 0.8, 2.0 };
    nightPad.cutoffHz = 520.0;
    nightPad.resonance = 1.2;

    SynthPatch deepBass;
    deepBass.wave = Wave::Sine;
    deepBass.subLevel = 0.3;
    deepBass.amp = { 0.05, 0.5, 0.8, 0.5 };
    deepBass.cutoffHz = 400.0;
    deepBass.drive = 1.2;

    Song s;
    s.bpm = kTempo;
    s.rootMidi = kKeyD3;
    s.scale = kMinor;
    s.raisedLeadingTone = true;
    s.progressions = { { 0, 5, 3, 4 }, { 0, 6, 5, 4 }, { 3, 0, 5, 4 }, { 5, 3, 0, 4 } };
    // Seed 5001 first comes with pad and light drums alone and later returns over the whole band.
    // The rows make 56 bars, about 187 s.
    s.sections = {
        { 4, 0, kPad | kArp, 1 },
        { 8, 0, kPad | kLead | kDrumsLight, 5001 },
        { 8, 1, kBand | kLead | kDrumsFull, 6002 },
        { 4, 2, kPad | kArp, 2 },
        { 8, 0, kBand | kLead | kDrumsLight, 5001 },
        { 8, 1, kBand | kLead | kDrumsFull | kFill, 6002 },
        { 8, 3, kBand | kLead | kDrumsFull | kCrash, 7003 },
        { 8, 0, kPad | kArp | kLead | kDrumsLight, 8004 },
    };
    s.seed = 0x300;
    s.melody = { 0.5, 0.3, 2, 1.0 };
    s.bassPattern = "r-----------f---";
    s.arpPattern = "0...1...2...4...";
    s.arpOctave = 2;
    s.padSevenths = false;
    s.padCenterMidi = 57;

    s.lead = { synth(ghost), 0.22, 0.45, 0.35 };
    s.pad = { synth(nightPad), 0.11, 0.5, 0.0 };
    s.bass = { synth(deepBass), 0.35, 0.0, 0.0 };
    s.arp = { bell({ 4.0, 1.0, 0.4, 1.5, 0.6, 0.3 }), 0.10, 0.6, 0.3 };

    const KickPatch boom { 90.0, 34.0, 0.08, 0.6, 0.15, 2.0 };
    const NoisePatch farSnare { 300.0, 5000.0, 0.002, 0.2, 150.0, 0.5, 0.1, 1, 0.011 };
    const NoisePatch tick { 5000.0, 9000.0, 0.001, 0.012, 0.0, 0.0, 0.05, 1, 0.011 };
    s.drums = {
        { kick(boom), "X...............", "X.........X....." },
        { noiseHit(farSnare), "", "........X......." },
        { noiseHit(tick), "x...o...x...o...", "x.o.x.o.x.o.x.o." },
    };
    // Index 1 below is the snare and 2 the tick, in the order of the list above.
    s.drums[0].gain = 0.75;
    s.drums[0].reverbSend = 0.2;
    s.drums[1].gain = 0.3;
    s.drums[1].reverbSend = 0.7;
    s.drums[2].gain = 0.1;
    s.drums[2].reverbSend = 0.4;
    s.fill = { noiseHit(farSnare), 0.12, 0.35, 0.0 };
    s.crash = { noiseHit({ 1500.0, 6000.0, 0.01, 1.4, 0.0, 0.0, 0.05, 1, 0.011 }), 0.12, 0.6, 0.0 };
    s.duckDepth = 0.0;

    s.reverbRoom = 0.9;
    s.reverbDamping = 0.5;
    s.echoBeats = 0.75;
    s.echoFeedback = 0.45;
    s.fadeOutSeconds = 14.0;
    s.tailSeconds = 5.0;
    return s;
}

// Level 4, the finale: A major at full gallop, lifting a tone for the last chorus.
Song sun()
{
    constexpr double kTempo = 160.0;
    constexpr int kKeyA3 = 57;
    // In semitones: two of them make a whole tone, a frequency ratio of about 1.122.
    constexpr int kFinalLift = 2;

    SynthPatch blaze;
    blaze.unison = 3;
    blaze.detuneCents = 10.0;
    blaze.amp = { 0.005, 0.2, 0.75, 0.12 };
    blaze.cutoffHz = 1500.0;
    blaze.keyTrack = 1.5;
    blaze.cutoffEnvHz = 3000.0;
    blaze.cutoffDecay = 0.2;
    blaze.vibratoHz = 5.5;
    blaze.vibratoCents = 12.0;
    blaze.vibratoDelay = 0.2;
    const BellPatch glint { 2.0, 1.2, 0.2, 0.6, 0.2, 0.15 };

    SynthPatch brassPad;
    brassPad.unison = 5;
    brassPad.detuneCents = 18.0;
    brassPad.amp = { 0.05, 0.3, 0.7, 0.3 };
    brassPad.cutoffHz = 2200.0;

    SynthPatch driveBass;
    driveBass.subLevel = 0.6;
    driveBass.amp = { 0.003, 0.1, 0.7, 0.04 };
    driveBass.cutoffHz = 500.0;
    driveBass.cutoffEnvHz = 1500.0;
    driveBass.cutoffDecay = 0.1;
    driveBass.drive = 1.5;

    SynthPatch sparkArp;
    sparkArp.amp = { 0.002, 0.12, 0.0, 0.05 };
    sparkArp.cutoffHz = 1500.0;
    sparkArp.cutoffEnvHz = 4000.0;
    sparkArp.cutoffDecay = 0.06;

    Song s;
    s.bpm = kTempo;
    s.rootMidi = kKeyA3;
    s.scale = kMajor;
    s.raisedLeadingTone = false;
    s.progressions = { { 0, 2, 3, 4 }, { 5, 3, 0, 4 }, { 0, 5, 3, 4 }, { 5, 3, 4, 4 } };
    // The optional fifth value transposes a section, and rows without it keep the default. The
    // chorus with seed 9102 is repeated straight away with the lift, and the closing section stays
    // up there, so both need the same constant or the ending would drop back. In all 128 bars, 192
    // s at 160 bpm.
    s.sections = {
        { 8, 0, kPad | kArp | kDrumsLight | kFill, 1 },
        { 16, 0, kEverything, 9001 },
        { 16, 1, kEverything, 9102 },
        { 16, 2, kEverything, 9203 },
        { 8, 3, kPad | kArp | kLead, 9304 },
        { 8, 3, kBand | kDrumsLight | kFill, 2 },
        { 16, 0, kEverything, 9001 },
        { 16, 1, kEverything, 9102 },
        { 16, 1, kEverything, 9102, kFinalLift },
        { 8, 0, kBand | kLead | kDrumsLight | kCrash, 9405, kFinalLift },
    };
    s.seed = 0x5A1;
    s.melody = { 0.5, 0.55, 1, 0.85 };
    s.bassPattern = "r-o-r-o-r-o-r-o-";
    s.arpPattern = "0123012301230123";
    s.arpOctave = 1;
    s.padSevenths = false;
    s.padCenterMidi = 64;

    // The synth keeps its full velocity, while the bell sounds an octave higher at a quarter of it
    // and adds only a bright edge.
    s.lead = { layered(synth(blaze), 1.0, octaveUp(bell(glint)), 0.25), 0.22, 0.2, 0.2 };
    s.pad = { synth(brassPad), 0.07, 0.3, 0.0 };
    s.bass = { synth(driveBass), 0.3, 0.0, 0.0 };
    s.arp = { synth(sparkArp), 0.06, 0.25, 0.15 };

    const KickPatch bigKick { 200.0, 50.0, 0.03, 0.2, 0.35, 2.0 };
    const NoisePatch clapSnare { 900.0, 9000.0, 0.001, 0.1, 190.0, 0.4, 0.05, 3, 0.01 };
    const NoisePatch openHat { 6000.0, 14000.0, 0.002, 0.07, 0.0, 0.0, 0.05, 1, 0.011 };
    const NoisePatch closedHat { 8000.0, 15000.0, 0.001, 0.018, 0.0, 0.0, 0.05, 1, 0.011 };
    s.drums = {
        { kick(bigKick), "X.......X.......", "X...X...X...X..." },
        { noiseHit(clapSnare), "", "....X.......X..." },
        { noiseHit(openHat), "..x...x...x...x.", "..x...x...x...x." },
        { noiseHit(closedHat), "", "xox.xox.xox.xoxo" },
    };
    // This song has four drums, so the indexes run to 3; the list must keep at least that many
    // entries.
    s.drums[0].gain = 0.6;
    s.drums[1].gain = 0.35;
    s.drums[1].reverbSend = 0.25;
    s.drums[2].gain = 0.1;
    s.drums[3].gain = 0.08;
    s.fill = { noiseHit(clapSnare), 0.3, 0.2, 0.0 };
    s.crash = { noiseHit({ 3500.0, 13000.0, 0.002, 0.8, 0.0, 0.0, 0.05, 1, 0.011 }), 0.13, 0.3, 0.0 };
    s.duckDepth = 0.4;

    s.reverbRoom = 0.75;
    s.reverbDamping = 0.35;
    s.echoBeats = 0.75;
    s.echoFeedback = 0.3;
    s.fadeOutSeconds = 10.0;
    s.tailSeconds = 3.0;
    return s;
}

} // namespace sfx

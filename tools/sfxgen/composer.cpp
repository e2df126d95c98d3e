// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "composer.h"

#include <algorithm>
#include <cmath>

namespace sfx {

namespace {

    // A step is a quarter of a beat, and the pattern strings are read with one character per step,
    // so each needs 16 characters. Changing either count changes what the existing patterns mean.
    constexpr int BeatsPerBar = 4;
    constexpr int StepsPerBar = 16;
    // composeSection gives the positions 0 to 2 of a phrase their own roles and sends later
    // positions to the cadence, so a larger value would yield several cadences in a row.
    constexpr int BarsPerPhrase = 4;
    constexpr int DegreesPerOctave = 7;
    // Both limits are chord tones themselves (-3 is a fifth one octave down, 9 a third one octave
    // up), so clamping a note already snapped to the chord leaves it on the chord.
    constexpr int LowestOffset = -3; // melody range, in scale steps around the chord root
    constexpr int HighestOffset = 9;
    constexpr double BassGate = 0.92;
    constexpr double ArpHoldSteps = 1.6;
    constexpr double PadOverlapBeats = 0.1;
    constexpr double DuckRelease = 0.16;
    constexpr double Humanize = 0.12;
    constexpr double FillStartBeat = 2.0;
    constexpr double MasterPeakDb = -1.5;
    constexpr double MasterFadeIn = 0.01;
    constexpr double EchoToReverb = 0.3;

    // Rounds toward minus infinity for positive b, where plain division would round toward zero.
    // floorDiv(-1, 7) gives -((1 + 6) / 7) = -1, which leaves remainder 6, a valid scale index.
    int floorDiv(int a, int b) { return (a >= 0) ? a / b : -((-a + b - 1) / b); }

    // One bar with its section settings already resolved, so the renderers can walk a flat list.
    // start is in seconds, layers is a bit mask, and section indexes song.sections.
    struct Bar {
        double start;
        int chordRoot; // scale degree 0..6
        Scale scale;
        int transpose;
        unsigned layers;
        int section;
        int indexInSection;
        bool lastOfSection;
    };

    struct Timing {
        double beat;
        double step;
        double bar;
        explicit Timing(double bpm)
            : beat(60.0 / bpm)
            , step(beat * BeatsPerBar / StepsPerBar)
            , bar(beat * BeatsPerBar)
        {
        }
    };

    // Places the bars of all sections end to end. The progression repeats within a section and
    // restarts at the next one, since b starts again at 0. It needs at least one chord, because
    // its size is the divisor in b % prog.size().
    std::vector<Bar> layOutBars(const Song &song, const Timing &timing)
    {
        std::vector<Bar> bars;
        double t = 0.0;
        for (std::size_t s = 0; s < song.sections.size(); ++s) {
            const Section &sec = song.sections[s];
            const std::vector<int> &prog = song.progressions[sec.progression];
            for (int b = 0; b < sec.bars; ++b) {
                const int root = prog[b % prog.size()];
                Scale scale = song.scale;
                // The chord on degree 4 has degree 6 as its third. Setting that to 11 semitones
                // puts it one semitone below the octave. Only this bar's copy of the scale
                // changes, and each pitched part picks it up through degreeToMidi.
                if (song.raisedLeadingTone && root == 4)
                    scale[6] = 11;
                bars.push_back(
                    { t, root, scale, sec.transpose, sec.layers, static_cast<int>(s), b, b == sec.bars - 1 });
                t += timing.bar;
            }
        }
        return bars;
    }

    // Accepts degrees outside 0 to 6, including negative ones. Degree 9 becomes octave 1, index 2,
    // and degree -1 becomes octave -1, index 6, so the pitch is looked up in the scale and moved
    // by whole octaves.
    int degreeToMidi(const Song &song, const Bar &bar, int degree)
    {
        const int octave = floorDiv(degree, DegreesPerOctave);
        const int index = degree - octave * DegreesPerOctave;
        return song.rootMidi + bar.transpose + 12 * octave + bar.scale[index];
    }

    // Keeps the note name and folds the pitch into center - 6 up to center + 5. With center 60, 66
    // comes back as 54 and 65 stays put.
    int nearestOctave(int midi, int center)
    {
        while (midi < center - 6)
            midi += 12;
        while (midi >= center + 6)
            midi -= 12;
        return midi;
    }

    // Keeps the chord root within a few steps of the tonic so tunes built on it
    // move smoothly instead of leaping an octave whenever the harmony changes.
    int chordBase(int chordRoot) { return chordRoot > 3 ? chordRoot - DegreesPerOctave : chordRoot; }

    // The tolerance absorbs rounding in s * grid when the grid, such as a third of a beat, has no
    // exact binary value.
    bool onBeat(double beat) { return std::fabs(beat - std::round(beat)) < 1e-9; }

    // Only ever softens: with uniform() between 0 and 1, up to 12 percent is taken off. Each call
    // uses up a random draw, so adding or dropping a note shifts the velocities of later notes in
    // the same part.
    double humanize(Rng &rng, double vel) { return vel * (1.0 - Humanize * rng.uniform()); }

    // ---- melody ---------------------------------------------------------------

    struct MotifNote {
        // beat and len count beats from the start of the bar. len is a placeholder until
        // settleLengths fills it in.
        double beat;
        double len;
        int offset; // scale steps above the chord root; 0, 2, 4, 7 are chord tones
        double vel;
    };
    using Motif = std::vector<MotifNote>;

    // Splits off the octave, then picks the closest tone. The strict comparison lets ties go to
    // the lower tone, so 1 becomes 0 and 3 becomes 2. The entry 7 lets 6 round up to the next
    // root.
    int nearestChordTone(int offset)
    {
        static const int ChordTones[] = { 0, 2, 4, 7 };
        const int octave = floorDiv(offset, DegreesPerOctave);
        const int within = offset - octave * DegreesPerOctave;
        int best = 0;
        for (int tone : ChordTones)
            if (std::abs(tone - within) < std::abs(best - within))
                best = tone;
        return octave * DegreesPerOctave + best;
    }

    int clampOffset(int offset) { return std::clamp(offset, LowestOffset, HighestOffset); }

    // Stretches each note to the start of the next, and the last one to the bar end, so a motif
    // has no gaps after its first note. It must run again whenever notes are added, because it
    // also restores the time order.
    void settleLengths(Motif &m)
    {
        std::sort(m.begin(), m.end(), [](const MotifNote &a, const MotifNote &b) { return a.beat < b.beat; });
        for (std::size_t i = 0; i < m.size(); ++i) {
            const double end = i + 1 < m.size() ? m[i + 1].beat : BeatsPerBar;
            m[i].len = end - m[i].beat;
        }
    }

    int stepAway(Rng &rng, int offset)
    {
        const int direction = rng.chance(0.5) ? 1 : -1;
        return offset + direction * rng.range(1, 2);
    }

    // Chord tones on the beat keep the tune consonant; steps between them give it line.
    int nextOffset(Rng &rng, int prev, bool onTheBeat)
    {
        if (onTheBeat)
            return nearestChordTone(prev + rng.range(-3, 3));
        return stepAway(rng, prev);
    }

    Motif makeMotif(Rng &rng, const MelodyStyle &style)
    {
        constexpr double StrongBias = 1.4;
        constexpr double WeakBias = 0.7;
        // Rounding instead of truncating keeps the last step when 4 / grid lands just below a
        // whole number.
        const int steps = static_cast<int>(std::lround(BeatsPerBar / style.grid));
        Motif m;
        // An even value up to 4 starts the line from a chord tone.
        int prev = 2 * rng.range(0, 2);
        for (int s = 0; s < steps; ++s) {
            const double beat = s * style.grid;
            const bool strong = onBeat(beat);
            // The first step gets probability 1 so that the motif opens on the downbeat. Elsewhere
            // a density of 0.6 gives 0.84 on the beat and 0.42 between beats.
            const double p = s == 0 ? 1.0 : style.density * (strong ? StrongBias : WeakBias);
            if (!rng.chance(p))
                continue;
            // prev moves only when a note sounds, so rests do not let the line drift.
            prev = clampOffset(nextOffset(rng, prev, strong));
            m.push_back({ beat, 0.0, prev, strong ? 1.0 : 0.8 });
        }
        settleLengths(m);
        return m;
    }

    // Splits the longest note by adding a neighbour inside it. It reads len, so lengths must be
    // settled beforehand, and the caller must settle them again afterwards.
    void addPassingNote(Motif &m, Rng &rng, const MelodyStyle &style)
    {
        auto longest = std::max_element(
            m.begin(), m.end(), [](const MotifNote &a, const MotifNote &b) { return a.len < b.len; });
        if (longest == m.end() || longest->len < 2.0 * style.grid)
            return;
        // Snaps the midpoint to the grid. With grid 0.5 and a note of 1.5 beats, the ratio 1.5
        // rounds to 2 and the new note enters 1.0 beat in, still before the old note ends.
        const double half = std::round(longest->len / (2.0 * style.grid)) * style.grid;
        const MotifNote passing { longest->beat + half, 0.0, clampOffset(stepAway(rng, longest->offset)), 0.75 };
        m.push_back(passing);
    }

    // Works on its own copy, so the caller decides whether a variation is kept or played once. The
    // same note can be drawn twice, in which case the second change builds on the first.
    Motif vary(Motif m, Rng &rng, const MelodyStyle &style)
    {
        constexpr double PassingChance = 0.4;
        const int changes = rng.range(1, 2);
        for (int c = 0; c < changes && !m.empty(); ++c) {
            MotifNote &n = m[rng.range(0, static_cast<int>(m.size()) - 1)];
            const bool up = rng.chance(0.5);
            // On the beat the note moves to the neighbouring chord tone: from 4, up gives 6, which
            // snaps to 7, and down gives 2. Off the beat it moves a single scale step.
            const int moved = onBeat(n.beat) ? nearestChordTone(n.offset + (up ? 2 : -2)) : n.offset + (up ? 1 : -1);
            n.offset = clampOffset(moved);
        }
        if (rng.chance(PassingChance))
            addPassingNote(m, rng, style);
        settleLengths(m);
        return m;
    }

    // The last bar of a phrase: settle on a long note, open (fifth) or closed (root).
    Motif cadence(Rng &rng, int fromOffset, int finalOffset)
    {
        Motif m;
        m.push_back({ 0.0, 0.0, nearestChordTone(fromOffset), 1.0 });
        if (rng.chance(0.65)) {
            // The optional approach note sits one scale step from the final note and lasts until
            // beat 2, where the final note takes over for the rest of the bar.
            const double beat = rng.chance(0.5) ? 1.0 : 1.5;
            const int step = rng.chance(0.5) ? 1 : -1;
            m.push_back({ beat, 0.0, finalOffset + step, 0.8 });
        }
        m.push_back({ 2.0, 0.0, finalOffset, 1.0 });
        settleLengths(m);
        return m;
    }

    // One motif per bar for a whole section, in the shape  a a' b cadence,
    // with the opening idea developing a little more at each new phrase.
    std::vector<Motif> composeSection(const Song &song, const Section &sec, int sectionIndex)
    {
        constexpr uint64_t VariationSalt = 0x51ED27ull;
        // The two generators separate theme from variation. Sections with the same melodySeed
        // share motifs a and b, while varyRng also depends on the section index, so their
        // variations are drawn separately.
        Rng motifRng(sec.melodySeed);
        Rng varyRng(song.seed * VariationSalt + static_cast<uint64_t>(sectionIndex));
        Motif a = makeMotif(motifRng, song.melody);
        Motif b = makeMotif(motifRng, song.melody);
        std::vector<Motif> bars;
        for (int bar = 0; bar < sec.bars; ++bar) {
            const int phrase = bar / BarsPerPhrase;
            switch (bar % BarsPerPhrase) {
            case 0:
                // The result is stored back into a, so changes accumulate from phrase to phrase.
                // The variations in the next two cases are not stored.
                if (phrase > 0)
                    a = vary(a, varyRng, song.melody);
                bars.push_back(a);
                break;
            case 1:
                bars.push_back(vary(a, varyRng, song.melody));
                break;
            case 2:
                bars.push_back(phrase % 2 == 0 ? b : vary(b, varyRng, song.melody));
                break;
            default: {
                // This case is first reached at bar 3, so bars.back() exists. Starting near its
                // last note joins the cadence to the tune.
                const int lastOffset = bars.back().empty() ? 0 : bars.back().back().offset;
                // Even phrases end open on the fifth and odd ones closed on the root, so an
                // eight-bar section asks in bar 3 and answers in bar 7.
                bars.push_back(cadence(varyRng, lastOffset, phrase % 2 == 0 ? 4 : 0));
            }
            }
        }
        return bars;
    }

    void renderLead(const Song &song, const std::vector<Bar> &bars, const Timing &timing, Buffer &out)
    {
        // Lead, bass, arp and each drum seed their own generator from a different offset, so
        // editing one part leaves the random draws of the others unchanged.
        Rng rng(song.seed + 1);
        std::vector<Motif> motifs;
        for (const Bar &bar : bars) {
            // Relies on the bars being in song order: motifs holds the current section only and is
            // indexed by the bar's place in it.
            if (bar.indexInSection == 0)
                motifs = composeSection(song, song.sections[bar.section], bar.section);
            if (!(bar.layers & Lead))
                continue;
            const int base = chordBase(bar.chordRoot) + song.melody.octave * DegreesPerOctave;
            for (const MotifNote &n : motifs[bar.indexInSection]) {
                const double freq = midiToHz(degreeToMidi(song, bar, base + n.offset));
                const double dur = n.len * timing.beat * song.melody.legato;
                song.lead.voice(out, { bar.start + n.beat * timing.beat, dur, freq, humanize(rng, n.vel) });
            }
        }
    }

    // ---- accompaniment --------------------------------------------------------

    void renderPad(const Song &song, const std::vector<Bar> &bars, const Timing &timing, Buffer &out)
    {
        const int toneCount = song.padSevenths ? 4 : 3;
        for (const Bar &bar : bars) {
            if (!(bar.layers & Pad))
                continue;
            for (int k = 0; k < toneCount; ++k) {
                // Tones are stacked in thirds, then each is folded on its own into the octave
                // around padCenterMidi. Chords therefore come out as inversions in one register
                // instead of jumping with the root.
                const int midi = nearestOctave(degreeToMidi(song, bar, bar.chordRoot + 2 * k), song.padCenterMidi);
                song.pad.voice(out, { bar.start, timing.bar + PadOverlapBeats * timing.beat, midiToHz(midi), 0.8 });
            }
        }
    }

    void renderBass(const Song &song, const std::vector<Bar> &bars, const Timing &timing, Buffer &out)
    {
        constexpr int BassCenterOffset = -18; // around an octave and a half below the key
        Rng rng(song.seed + 2);
        const std::string &pat = song.bassPattern;
        for (const Bar &bar : bars) {
            if (!(bar.layers & Bass))
                continue;
            const int root = nearestOctave(degreeToMidi(song, bar, bar.chordRoot), song.rootMidi + BassCenterOffset);
            // The fifth is added as an interval to the folded root, so it stays above that root.
            // Folding it separately could drop it below.
            const int fifth
                = root + degreeToMidi(song, bar, bar.chordRoot + 4) - degreeToMidi(song, bar, bar.chordRoot);
            for (int s = 0; s < StepsPerBar; ++s) {
                const char c = pat[s];
                if (c != 'r' && c != 'o' && c != 'f')
                    continue;
                int len = 1;
                // Counts the dashes that hold the note, stopping at the bar end, so a note cannot
                // tie into the next bar. "r---" gives 4 steps, sounded for 3.68 after the gate.
                // The outer loop then passes over the dashes as non-notes.
                while (s + len < StepsPerBar && pat[s + len] == '-')
                    ++len;
                const int midi = c == 'r' ? root : c == 'o' ? root + 12 : fifth;
                const double vel = humanize(rng, s % 4 == 0 ? 1.0 : 0.85);
                song.bass.voice(
                    out, { bar.start + s * timing.step, len * timing.step * BassGate, midiToHz(midi), vel });
            }
        }
    }

    void renderArp(const Song &song, const std::vector<Bar> &bars, const Timing &timing, Buffer &out)
    {
        Rng rng(song.seed + 3);
        for (const Bar &bar : bars) {
            if (!(bar.layers & Arp))
                continue;
            const int base = chordBase(bar.chordRoot) + song.arpOctave * DegreesPerOctave;
            for (int s = 0; s < StepsPerBar; ++s) {
                const char c = song.arpPattern[s];
                if (c < '0' || c > '9')
                    continue;
                const int k = c - '0';
                // The digit climbs the triad: k % 3 picks root, third or fifth and k / 3 the
                // octave. Digit 5 gives 2 * 2 + 7 * 1, so base + 11, the fifth one octave up.
                const int degree = base + 2 * (k % 3) + DegreesPerOctave * (k / 3);
                const double vel = humanize(rng, s % 4 == 0 ? 0.9 : 0.7);
                song.arp.voice(out,
                    { bar.start + s * timing.step, ArpHoldSteps * timing.step,
                        midiToHz(degreeToMidi(song, bar, degree)), vel });
            }
        }
    }

    double stepVelocity(char c)
    {
        switch (c) {
        case 'X':
            return 1.0;
        case 'x':
            return 0.75;
        case 'o':
            return 0.4;
        default:
            return 0.0;
        }
    }

    // Returns the start times of the hits in seconds, which renderSong uses from the first drum to
    // time the ducking.
    std::vector<double> renderDrum(
        const DrumPart &drum, const std::vector<Bar> &bars, const Timing &timing, uint64_t seed, Buffer &out)
    {
        Rng rng(seed);
        std::vector<double> hits;
        for (const Bar &bar : bars) {
            // The full pattern wins when both drum bits are set. An empty pattern means the drum
            // rests in that bar, and it must be skipped before it is indexed.
            const std::string *pat = (bar.layers & DrumsFull) ? &drum.fullPattern
                : (bar.layers & DrumsLight)                   ? &drum.lightPattern
                                                              : nullptr;
            if (!pat || pat->empty())
                continue;
            for (int s = 0; s < StepsPerBar; ++s) {
                const double vel = stepVelocity((*pat)[s]);
                if (vel <= 0.0)
                    continue;
                const double t = bar.start + s * timing.step;
                drum.voice(out, { t, timing.step, 0.0, humanize(rng, vel) });
                hits.push_back(t);
            }
        }
        return hits;
    }

    void renderFillsAndCrashes(
        const Song &song, const std::vector<Bar> &bars, const Timing &timing, Buffer &fills, Buffer &crashes)
    {
        constexpr double FillFirstVelocity = 0.3;
        for (const Bar &bar : bars) {
            if ((bar.layers & Crash) && bar.indexInSection == 0)
                song.crash.voice(crashes, { bar.start, timing.bar, 0.0, 1.0 });
            if (!(bar.layers & Fill) || !bar.lastOfSection)
                continue;
            // Beat 2 is step 8, so the fill covers steps 8 to 15 of the section's last bar. Step
            // 11 has rise 3 / 7 and velocity 0.3 + 0.7 * 3 / 7 = 0.6, and step 15 reaches 1.0.
            const int first = static_cast<int>(FillStartBeat * StepsPerBar / BeatsPerBar);
            for (int s = first; s < StepsPerBar; ++s) {
                const double rise = static_cast<double>(s - first) / (StepsPerBar - 1 - first);
                const double vel = FillFirstVelocity + (1.0 - FillFirstVelocity) * rise;
                song.fill.voice(fills, { bar.start + s * timing.step, timing.step, 0.0, vel });
            }
        }
    }

    // ---- mixing ---------------------------------------------------------------

    struct Mix {
        // Three parallel sums. The sends are scaled by the part's gain as well, so changing a gain
        // keeps the balance between a part and its echo and reverb.
        Buffer dry, reverbSend, echoSend;

        void add(const Buffer &bus, const Part &part)
        {
            mixInto(dry, bus, part.gain);
            mixInto(reverbSend, bus, part.gain * part.reverbSend);
            mixInto(echoSend, bus, part.gain * part.echoSend);
        }
    };

    // Dips the sustained parts after every kick so the beat pumps and stays clear.
    void duck(Buffer &bus, const std::vector<double> &kicks, double depth)
    {
        if (depth <= 0.0)
            return;
        constexpr double DuckAttack = 0.008;
        for (double k : kicks) {
            const std::size_t start = toSamples(k);
            // Five release times, 0.8 seconds, are enough for the dip to decay to under 1 percent.
            // Kicks closer together than that multiply their dips.
            const std::size_t count = toSamples(DuckRelease * 5.0);
            for (std::size_t i = 0; i < count && start + i < bus.size(); ++i) {
                const double t = static_cast<double>(i) / SampleRate;
                // The 8 ms ramp avoids a click at the kick. The dip is deepest about there, at
                // 0.95 of depth, so a depth of 0.5 lowers the gain to roughly 0.52.
                const double shape = std::min(1.0, t / DuckAttack) * std::exp(-t / DuckRelease);
                bus[start + i] = static_cast<float>(bus[start + i] * (1.0 - depth * shape));
            }
        }
    }

    // Gentle bus compression glues the parts together and lifts the quiet passages.
    void compress(Buffer &buf)
    {
        constexpr double ThresholdDb = -20.0;
        constexpr double Ratio = 2.5;
        constexpr double Attack = 0.01;
        constexpr double Release = 0.25;
        const double attackCoef = std::exp(-1.0 / (Attack * SampleRate));
        const double releaseCoef = std::exp(-1.0 / (Release * SampleRate));
        // Levels are measured against the buffer's own peak, so the threshold means 20 dB below
        // that peak however loud the mix is. A silent buffer returns early, since the peak is a
        // divisor.
        const double reference = peakOf(buf);
        if (reference <= 0.0)
            return;
        double env = 0.0;
        for (float &s : buf) {
            const double level = std::fabs(s) / reference;
            // One-pole follower that rises with the 10 ms constant and falls with the 250 ms one,
            // so gain drops quickly on loud hits and recovers slowly.
            env = level > env ? attackCoef * env + (1.0 - attackCoef) * level
                              : releaseCoef * env + (1.0 - releaseCoef) * level;
            // The floor keeps the logarithm finite while the envelope is still zero.
            const double levelDb = 20.0 * std::log10(std::max(env, 1e-9));
            const double over = levelDb - ThresholdDb;
            // Above the threshold, 2.5 dB of input yields 1 dB of output. An envelope at -10 dB is
            // 10 over, so the gain drops by 10 * 0.6 = 6 dB.
            if (over > 0.0)
                s = static_cast<float>(s * dbToGain(-over * (1.0 - 1.0 / Ratio)));
        }
    }

    void fadeOutEnding(Buffer &buf, double fadeSeconds)
    {
        const std::size_t n = buf.size();
        // A fade longer than the buffer is cut to the whole buffer. With a zero length the loop
        // never runs, so the division by len is not reached.
        const std::size_t len = std::min(n, toSamples(fadeSeconds));
        for (std::size_t i = 0; i < len; ++i) {
            const double x = static_cast<double>(i) / len; // 0 at the fade start
            // Half a cosine from 1 through 0.5 at the midpoint towards 0, with level ends so that
            // the fade has no audible corner.
            const double gain = 0.5 + 0.5 * std::cos(Pi * x);
            buf[n - len + i] = static_cast<float>(buf[n - len + i] * gain);
        }
    }

} // namespace

// Lays out the bars, renders each part into its own bus, ducks the sustained ones, sums everything
// into a dry mix and two sends, then runs echo, reverb and mastering. The song must contain at
// least one bar, because the length is taken from the last one.
Buffer renderSong(const Song &song)
{
    const Timing timing(song.bpm);
    const std::vector<Bar> bars = layOutBars(song, timing);
    const double length = bars.back().start + timing.bar + song.tailSeconds;

    Mix mix;
    std::vector<double> kicks;
    for (std::size_t d = 0; d < song.drums.size(); ++d) {
        Buffer bus;
        std::vector<double> hits = renderDrum(song.drums[d], bars, timing, song.seed + 10 + d, bus);
        // The first drum in the list drives the ducking, whatever it sounds like, so the order of
        // song.drums matters.
        if (d == 0)
            kicks = hits;
        mix.add(bus, { nullptr, song.drums[d].gain, song.drums[d].reverbSend, 0.0 });
    }
    Buffer fills, crashes;
    renderFillsAndCrashes(song, bars, timing, fills, crashes);
    mix.add(fills, song.fill);
    mix.add(crashes, song.crash);

    Buffer lead, pad, bass, arp;
    renderLead(song, bars, timing, lead);
    renderPad(song, bars, timing, pad);
    renderBass(song, bars, timing, bass);
    renderArp(song, bars, timing, arp);
    // Ducking comes before the buses are added to the mix, so the echo and reverb sends dip too.
    // The lead is left alone and the arp gets half the depth.
    duck(pad, kicks, song.duckDepth);
    duck(bass, kicks, song.duckDepth);
    duck(arp, kicks, song.duckDepth * 0.5);
    mix.add(lead, song.lead);
    mix.add(pad, song.pad);
    mix.add(bass, song.bass);
    mix.add(arp, song.arp);

    const std::size_t total = toSamples(length);
    // Brings the three buffers to the same length before the effects run, so echo and reverb have
    // the tail to ring in. Sound beyond the tail is cut.
    for (Buffer *b : { &mix.dry, &mix.reverbSend, &mix.echoSend })
        b->resize(total, 0.0f);
    // The delay is set in beats and converted to seconds to follow the tempo: 0.75 beats at 120
    // bpm is 0.375 seconds.
    const Buffer echoed = applyEcho(mix.echoSend, song.echoBeats * timing.beat, song.echoFeedback);
    // Must come before applyReverb, so that the repeats get some room sound as well.
    mixInto(mix.reverbSend, echoed, EchoToReverb);
    const Buffer room = applyReverb(mix.reverbSend, song.reverbRoom, song.reverbDamping);

    Buffer master = mix.dry;
    mixInto(master, echoed, 1.0);
    mixInto(master, room, 1.0);
    // A constant offset would count as level in the compressor, so it is removed first.
    removeDc(master);
    compress(master);
    fadeOutEnding(master, song.fadeOutSeconds);
    fadeEdges(master, MasterFadeIn, 0.0);
    // Comes last because compression and fades change the peak.
    normalizePeak(master, MasterPeakDb);
    return master;
}

} // namespace sfx

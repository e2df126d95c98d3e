// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "instruments.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace sfx {

namespace {

    constexpr double DeclickSeconds = 0.004;
    constexpr int FilterUpdateInterval = 4; // samples between coefficient updates

    double oscillator(Wave wave, double phase, double step)
    {
        switch (wave) {
        case Wave::Sine:
            return std::sin(TwoPi * phase);
        case Wave::Triangle:
            return triangleWave(phase);
        case Wave::Saw:
            return sawWave(phase, step);
        case Wave::Square:
            return squareWave(phase, step);
        }
        return 0.0;
    }

    double wrap(double phase) { return phase - std::floor(phase); }

    // Dividing by tanh(drive) keeps an input of 1 at 1 while lifting quieter ones: with drive 2,
    // 0.5 becomes about 0.79. Zero drive bypasses the curve, which would otherwise be 0/0.
    double saturate(double x, double drive)
    {
        if (drive <= 0.0)
            return x;
        return std::tanh(x * drive) / std::tanh(drive);
    }

    // Short ramps at both ends of a note so nothing ever starts or stops on a click.
    double declick(double t, double length)
    {
        // Notes shorter than 8 ms have overlapping ramps, and their product then stays below full
        // level.
        const double in = std::min(1.0, t / DeclickSeconds);
        const double out = std::min(1.0, std::max(0.0, (length - t) / DeclickSeconds));
        return in * out;
    }

    double vibratoCents(const SynthPatch &p, double t)
    {
        if (p.vibratoCents <= 0.0)
            return 0.0;
        constexpr double VibratoFadeIn = 0.35;
        // Vibrato stays off until the delay has passed, then deepens over 0.35 s, so short notes
        // remain steady.
        const double depth = std::clamp((t - p.vibratoDelay) / VibratoFadeIn, 0.0, 1.0);
        return p.vibratoCents * depth * std::sin(TwoPi * p.vibratoHz * t);
    }

} // namespace

// Release starts from whatever level the note had reached, so one let go during its attack does
// not jump. With attack 0.1 and held 0.05 it leaves from 0.5, and halfway through the release it
// is at 0.5 * 0.25 = 0.125. Zero attack or decay skips its branch and the division in it.
double adsrLevel(const Adsr &env, double t, double held)
{
    auto sustainPhase = [&env](double x) {
        if (x < env.attack)
            return x / env.attack;
        if (x < env.attack + env.decay)
            return 1.0 - (1.0 - env.sustain) * (x - env.attack) / env.decay;
        return env.sustain;
    };
    if (t < held)
        return sustainPhase(t);
    const double released = (t - held) / std::max(env.release, 1e-4);
    return released >= 1.0 ? 0.0 : sustainPhase(held) * (1.0 - released) * (1.0 - released);
}

void playSynth(Buffer &out, const Note &note, const SynthPatch &p)
{
    // The note lasts through its release, so the envelope has reached zero by the end.
    const double length = note.dur + p.amp.release;
    const std::size_t start = toSamples(note.start);
    const std::size_t count = toSamples(length);
    std::vector<double> phases(p.unison);
    for (int u = 0; u < p.unison; ++u)
        phases[u] = wrap(u * 0.618); // spread starts so unison never flams
    double subPhase = 0.0;
    Svf filter;
    // Detuned voices drift apart and add up by power rather than amplitude, so the square root
    // keeps loudness steady: four voices are scaled by 0.5. Expects at least one voice.
    const double unisonNorm = 1.0 / std::sqrt(static_cast<double>(p.unison));

    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / SampleRate;
        const double vib = vibratoCents(p, t);
        double osc = 0.0;
        for (int u = 0; u < p.unison; ++u) {
            // Spaces the voices evenly from -1 to 1, so three get -1, 0 and 1. A single voice
            // stays on pitch and avoids dividing by zero.
            const double spread = p.unison > 1 ? 2.0 * u / (p.unison - 1) - 1.0 : 0.0;
            const double f = note.freq * std::pow(2.0, (p.detuneCents * spread + vib) / 1200.0);
            const double step = f / SampleRate;
            osc += oscillator(p.wave, phases[u], step);
            phases[u] = wrap(phases[u] + step);
        }
        osc *= unisonNorm;
        // Updating the coefficients is costly, so it happens on every fourth sample, starting with
        // the first; the filter itself still runs on each one.
        if (i % FilterUpdateInterval == 0) {
            const double cutoff = p.cutoffHz + p.keyTrack * note.freq + p.cutoffEnvHz * std::exp(-t / p.cutoffDecay);
            filter.setup(cutoff, p.resonance);
        }
        // The sub-octave joins after the filter, so a low cutoff cannot thin it, and it takes no
        // detune or vibrato.
        double y = filter.lowpass(osc) + p.subLevel * std::sin(TwoPi * subPhase);
        subPhase = wrap(subPhase + 0.5 * note.freq / SampleRate);
        y = saturate(y, p.drive);
        // The envelope follows the saturation, so a fading note gets quieter without its
        // distortion changing.
        mixAt(out, start + i, y * adsrLevel(p.amp, t, note.dur) * declick(t, length) * note.vel);
    }
}

void playBell(Buffer &out, const Note &note, const BellPatch &p)
{
    constexpr double StruckPartial = 2.76;
    constexpr double RingLengthInDecays = 5.0;
    // Stops at whichever comes first, five release times after the note ends or five decay times
    // from its start. Five time constants leave under 1% of the level. A 0.05 s note with release
    // 0.05 and decay 0.12 lasts 0.30 s.
    const double length = std::min(note.dur + p.release * RingLengthInDecays, p.decay * RingLengthInDecays);
    const std::size_t start = toSamples(note.start);
    const std::size_t count = toSamples(length);
    double level = 1.0;
    const double heldDecay = std::exp(-1.0 / (p.decay * SampleRate));
    const double releaseDecay = std::exp(-1.0 / (p.release * SampleRate));

    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / SampleRate;
        // The modulation fades faster than the tone when indexDecay is the shorter time, so the
        // strike is bright and the ring nearly pure.
        const double index = p.index * std::exp(-t / p.indexDecay);
        const double mod = index * std::sin(TwoPi * note.freq * p.ratio * t);
        double y = std::sin(TwoPi * note.freq * t + mod);
        y += p.shimmer * std::sin(TwoPi * note.freq * StruckPartial * t) * std::exp(-t / (0.25 * p.decay));
        // One running level is multiplied down at either rate, so switching from held to released
        // changes the slope without a jump.
        level *= t < note.dur ? heldDecay : releaseDecay;
        mixAt(out, start + i, y * level * declick(t, length) * note.vel);
    }
}

void playPluck(Buffer &out, const Note &note, const PluckPatch &p)
{
    // Averaging neighbours in the loop adds half a sample of delay, which is subtracted here. At
    // 440 Hz, 100.23 - 0.5 rounds to 100, and the loop then repeats every 100.5 samples, about
    // 438.8 Hz.
    const std::size_t period
        = std::max<std::size_t>(2, static_cast<std::size_t>(std::lround(SampleRate / note.freq - 0.5)));
    std::vector<double> line(period);
    // Seeding from start time and period makes the same note repeat exactly, while notes at other
    // times get a different pluck.
    Rng rng(static_cast<uint64_t>(note.start * SampleRate) * 2654435761ull + period);
    double colour = 0.0;
    for (double &s : line) {
        // Brightness 1 leaves the noise as drawn; smaller values smooth it into a softer pluck.
        colour += (rng.bipolar() - colour) * p.brightness;
        s = colour;
    }
    const double length = note.dur + p.release;
    const std::size_t start = toSamples(note.start);
    const std::size_t count = toSamples(length);
    std::size_t pos = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / SampleRate;
        const double y = line[pos];
        const std::size_t nextPos = (pos + 1) % period;
        // Each pass averages a sample with its neighbour, so highs die first and the string
        // mellows. Feedback below 1 shortens the ring further.
        line[pos] = 0.5 * (line[pos] + line[nextPos]) * p.feedback;
        pos = nextPos;
        const double releaseGain = t < note.dur ? 1.0 : 1.0 - (t - note.dur) / p.release;
        mixAt(out, start + i, y * releaseGain * declick(t, length) * note.vel);
    }
}

void playKick(Buffer &out, const Note &note, const KickPatch &p)
{
    constexpr double ClickSeconds = 0.004;
    constexpr double TailInDecays = 6.0;
    const double length = p.decay * TailInDecays;
    const std::size_t start = toSamples(note.start);
    const std::size_t count = toSamples(length);
    Rng rng(static_cast<uint64_t>(note.start * SampleRate) + 17);
    double phase = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / SampleRate;
        const double f = p.endHz + (p.startHz - p.endHz) * std::exp(-t / p.sweepTime);
        phase = wrap(phase + f / SampleRate);
        double y = std::sin(TwoPi * phase) * std::exp(-t / p.decay);
        // The click fades out over the same 4 ms in which declick() fades in, so it is strongest
        // near the middle rather than on the first sample.
        if (t < ClickSeconds)
            y += p.click * rng.bipolar() * (1.0 - t / ClickSeconds);
        mixAt(out, start + i, saturate(y, p.drive) * declick(t, length) * note.vel);
    }
}

void playNoiseHit(Buffer &out, const Note &note, const NoisePatch &p)
{
    constexpr double BurstDecay = 0.006;
    constexpr double TailInDecays = 6.0;
    // The last burst is the long tail itself. Three bursts 0.01 s apart give spikes at 0 and 0.01
    // and the tail from 0.02; a single burst goes straight to the tail and never uses the gap.
    const double lastBurst = (p.bursts - 1) * p.burstGap;
    const double length = p.attack + lastBurst + p.decay * TailInDecays;
    const std::size_t start = toSamples(note.start);
    const std::size_t count = toSamples(length);
    Rng rng(static_cast<uint64_t>(note.start * SampleRate) * 40503ull + 5);
    Svf lowCut, highCut;
    lowCut.setup(p.lowCutHz, 0.707);
    highCut.setup(p.highCutHz, 0.707);
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / SampleRate;
        double env;
        if (t < lastBurst) {
            // The remainder restarts at zero after each gap, so every early burst strikes at full
            // level and dies within milliseconds.
            env = std::exp(-std::fmod(t, p.burstGap) / BurstDecay);
        } else {
            const double tail = t - lastBurst;
            env = std::min(1.0, tail / p.attack) * std::exp(-tail / p.decay);
        }
        const double noise = highCut.lowpass(lowCut.highpass(rng.bipolar()));
        // The tone starts with the note and has its own decay, so it does not follow the bursts.
        const double tone = p.toneLevel * std::sin(TwoPi * p.toneHz * t) * std::exp(-t / p.toneDecay);
        mixAt(out, start + i, (noise * env + tone) * declick(t, length) * note.vel);
    }
}

} // namespace sfx

// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "effects.h"

#include <cmath>

#include "instruments.h"

namespace sfx {

namespace {

    constexpr double EffectPeakDb = -1.0;
    constexpr double EffectFadeIn = 0.001;
    constexpr double EffectFadeOut = 0.015;

    Buffer blank(double seconds) { return Buffer(toSamples(seconds), 0.0f); }

    double timeAt(std::size_t i) { return static_cast<double>(i) / SampleRate; }

    // Exponential glide from `from` to `to`: the falling pitch of every "pew".
    double glide(double from, double to, double t, double time) { return to + (from - to) * std::exp(-t / time); }

    // Keeps a phase in [0, 1), the range the band-limited waveforms expect, and stops precision
    // from draining away as cycles add up.
    double wrap(double phase) { return phase - std::floor(phase); }

    // The order matters: removing the offset shifts both the edges and the peak, and fading can
    // lower the peak. Measuring last puts the finished sound's peak at -1 dB, about 0.89 of full
    // scale, and scaling leaves the faded ends at zero.
    void finish(Buffer &buf)
    {
        removeDc(buf);
        fadeEdges(buf, EffectFadeIn, EffectFadeOut);
        normalizePeak(buf, EffectPeakDb);
    }

    // Tiny high glints scattered over the start of a sound, like glitter.
    void addSparkles(Buffer &buf, Rng &rng, int count, double window, double level)
    {
        constexpr double GrainSeconds = 0.025;
        constexpr double LowestHz = 4500.0;
        constexpr double HighestHz = 9000.0;
        for (int g = 0; g < count; ++g) {
            const double start = rng.uniform() * window;
            const double freq = LowestHz + rng.uniform() * (HighestHz - LowestHz);
            // Later grains are quieter, falling towards 30% of the level at the end of the window.
            // With level 0.12 and window 0.2, a grain at 0.1 s gets 0.078. The window must be
            // above zero.
            const double gain = level * (1.0 - 0.7 * start / window);
            const std::size_t first = toSamples(start);
            const std::size_t length = toSamples(GrainSeconds);
            // Grains running past the end are cut off, so the buffer keeps its length.
            for (std::size_t i = 0; i < length && first + i < buf.size(); ++i) {
                const double x = static_cast<double>(i) / length;
                // The sine brings both ends of the grain to zero, while the exponential pulls its
                // peak forward to about a fifth of the way in, giving a quick strike and a longer
                // fade.
                const double shape = std::sin(Pi * x) * std::exp(-4.0 * x);
                buf[first + i] += static_cast<float>(gain * shape * std::sin(TwoPi * freq * timeAt(i)));
            }
        }
    }

} // namespace

// A sweet falling chime, soft enough to hear a thousand times.
Buffer loveShot()
{
    constexpr double Length = 0.32;
    constexpr double FromHz = 2640.0;
    constexpr double ToHz = 1320.0; // an octave drop: a "pew" that stays in tune
    Buffer buf = blank(Length);
    double phase = 0.0;
    for (std::size_t i = 0; i < buf.size(); ++i) {
        const double t = timeAt(i);
        // The pitch changes on each sample, so the phase is summed step by step; multiplying the
        // current frequency by t would bend the glide.
        phase = wrap(phase + glide(FromHz, ToHz, t, 0.03) / SampleRate);
        const double tone = std::sin(TwoPi * phase) * std::exp(-t / 0.09);
        // Doubling the wrapped phase is seamless because a whole cycle becomes two. This overtone
        // fades sooner than the main tone, so the chime mellows as it falls.
        const double octave = 0.25 * std::sin(2.0 * TwoPi * phase) * std::exp(-t / 0.05);
        buf[i] = static_cast<float>(0.6 * (tone + octave));
    }
    const BellPatch chime {
        .ratio = 3.0, .index = 0.8, .indexDecay = 0.05, .decay = 0.12, .release = 0.05, .shimmer = 0.3
    };
    playBell(buf, { 0.0, 0.05, 2637.0, 0.22 }, chime); // E7
    playBell(buf, { 0.02, 0.05, 3951.0, 0.15 }, chime); // B7
    // playBell() can lengthen the buffer through mixAt(). These bells end at 0.30 and 0.32 s and
    // just fit, but longer notes would otherwise leave extra sound and silence at the end.
    buf.resize(toSamples(Length));
    Rng rng(0x10FE);
    addSparkles(buf, rng, 7, 0.2, 0.12);
    finish(buf);
    return buf;
}

// A jittering falling buzz shot through with crackling sparks.
Buffer lightningShot()
{
    constexpr double Length = 0.42;
    constexpr double JitterSeconds = 0.004;
    constexpr double RingHz = 110.0; // mains-hum ring modulation gives the electric edge
    Buffer buf = blank(Length);
    Rng rng(0x2A9);
    Svf buzzTone, crackleTone;
    buzzTone.setup(6000.0, 0.9);
    crackleTone.setup(2500.0, 0.7);
    double phase = 0.0, ringPhase = 0.0, jitter = 1.0, spark = 0.0;
    const std::size_t jitterEvery = toSamples(JitterSeconds);
    for (std::size_t i = 0; i < buf.size(); ++i) {
        const double t = timeAt(i);
        // A new random pitch factor between 0.7 and 1.3 is held for about 4 ms, making the fall
        // jump in steps. The first sample already draws one, replacing the initial 1.0.
        if (i % jitterEvery == 0)
            jitter = 0.7 + 0.6 * rng.uniform();
        const double step = glide(1600.0, 90.0, t, 0.06) * jitter / SampleRate;
        phase = wrap(phase + step);
        ringPhase = wrap(ringPhase + RingHz / SampleRate);
        // Shifted to run from 0 to 1, so the buzz below is switched between 40% and full level and
        // never inverted.
        const double ring = 0.5 + 0.5 * squareWave(ringPhase, RingHz / SampleRate);
        const double buzz = buzzTone.lowpass(sawWave(phase, step)) * (0.4 + 0.6 * ring) * std::exp(-t / 0.12);
        // Sparks start at about 1.2% chance per sample, some 500 a second, and thin out. A new one
        // resets the level to 1 rather than adding to it, so close sparks cannot pile up; each
        // fades to a third in roughly 1.5 ms.
        if (rng.chance(0.012 * std::exp(-t / 0.2)))
            spark = 1.0;
        spark *= 0.985;
        const double crackle = crackleTone.highpass(rng.bipolar()) * spark * std::exp(-t / 0.18);
        buf[i] = static_cast<float>(std::tanh(2.2 * (0.8 * buzz + 0.45 * crackle)));
    }
    finish(buf);
    return buf;
}

// A dark rush of air sinking into a dissonant growl and a low thud.
Buffer nightmareShot()
{
    constexpr double Length = 0.55;
    constexpr double GrowlHz = 55.0;
    constexpr double SemitoneUp = 1.0595; // the rub of a minor second sounds wrong on purpose
    Buffer buf = blank(Length);
    Rng rng(0x666);
    constexpr double DarkCutoffHz = 3000.0; // keeps the blast muffled and menacing
    Svf whooshTone, growlTone, darkTone;
    darkTone.setup(DarkCutoffHz, 0.707);
    double thudPhase = 0.0, growlA = 0.0, growlB = 0.0;
    for (std::size_t i = 0; i < buf.size(); ++i) {
        const double t = timeAt(i);
        // Retuning on each sample gives a smooth sweep, since setup() keeps the filter's memory.
        whooshTone.setup(glide(2200.0, 180.0, t, 0.15), 2.0);
        // The noise swells in over 6 ms, while the thud below starts at full envelope and carries
        // the first moment.
        const double whoosh = 3.0 * whooshTone.bandpass(rng.bipolar()) * std::min(1.0, t / 0.006) * std::exp(-t / 0.22);
        thudPhase = wrap(thudPhase + glide(110.0, 38.0, t, 0.1) / SampleRate);
        const double thud = std::sin(TwoPi * thudPhase) * std::exp(-t / 0.25);
        growlA = wrap(growlA + GrowlHz / SampleRate);
        growlB = wrap(growlB + GrowlHz * SemitoneUp / SampleRate);
        growlTone.setup(glide(1200.0, 150.0, t, 0.12), 1.0);
        // Saws at 55 and about 58.3 Hz beat roughly three times a second, which makes the growl
        // heave.
        const double growl = growlTone.lowpass(sawWave(growlA, GrowlHz / SampleRate)
                                 + sawWave(growlB, GrowlHz * SemitoneUp / SampleRate))
            * std::exp(-t / 0.2);
        // Filtering comes after the saturation so that the harmonics tanh adds are darkened too;
        // the other way round they would pass through.
        buf[i] = static_cast<float>(darkTone.lowpass(std::tanh(1.3 * (0.5 * whoosh + 0.9 * thud + 0.5 * growl))));
    }
    finish(buf);
    return buf;
}

// A wide, bright beam: detuned saws diving in pitch over a punchy thump.
Buffer daymareShot()
{
    constexpr double Length = 0.5;
    constexpr double Detune = 1.007; // about 12 cents either side
    constexpr double TransientSeconds = 0.008;
    Buffer buf = blank(Length);
    Rng rng(0xDA7);
    Svf beamTone, snapTone;
    snapTone.setup(3000.0, 0.7);
    // Spread starting points keep the three saws from jumping together on the first cycle.
    double phases[3] = { 0.0, 0.33, 0.67 };
    const double ratios[3] = { 1.0 / Detune, 1.0, Detune };
    double subPhase = 0.0, upperPhase = 0.0, thudPhase = 0.0;
    for (std::size_t i = 0; i < buf.size(); ++i) {
        const double t = timeAt(i);
        const double f = glide(1860.0, 260.0, t, 0.07);
        double saws = 0.0;
        for (int v = 0; v < 3; ++v) {
            const double step = f * ratios[v] / SampleRate;
            phases[v] = wrap(phases[v] + step);
            saws += sawWave(phases[v], step);
        }
        // The lower and upper tones need phases of their own: halving a wrapped phase would break
        // the wave at each wrap.
        subPhase = wrap(subPhase + 0.5 * f / SampleRate);
        upperPhase = wrap(upperPhase + 2.0 * f / SampleRate);
        thudPhase = wrap(thudPhase + glide(120.0, 45.0, t, 0.03) / SampleRate);
        // The cutoff follows the pitch, from 12160 Hz at the start down towards 2560 Hz, so the
        // beam keeps its overtones as it dives.
        beamTone.setup(f * 6.0 + 1000.0, 2.0);
        const double beam = beamTone.lowpass(saws / 3.0 + 0.5 * squareWave(subPhase, 0.5 * f / SampleRate));
        const double shine = 0.3 * std::sin(TwoPi * upperPhase) * std::exp(-t / 0.06);
        const double thud = 0.7 * std::sin(TwoPi * thudPhase) * std::exp(-t / 0.1);
        // Noise is drawn just during the first 8 ms. Nothing else here uses the generator, so
        // skipping the later draws changes no other layer.
        const double snap
            = t < TransientSeconds ? snapTone.highpass(rng.bipolar()) * (1.0 - t / TransientSeconds) : 0.0;
        const double body = (beam + shine) * std::exp(-t / 0.15);
        buf[i] = static_cast<float>(std::tanh(2.0 * (0.7 * body + thud + 0.5 * snap)));
    }
    finish(buf);
    return buf;
}

// A round pop, a puff of debris and a little two-note sparkle of reward.
Buffer vanish()
{
    constexpr double Length = 0.45;
    Buffer buf = blank(Length);
    Rng rng(0xB00);
    Svf debrisTone;
    double popPhase = 0.0;
    for (std::size_t i = 0; i < buf.size(); ++i) {
        const double t = timeAt(i);
        popPhase = wrap(popPhase + glide(910.0, 110.0, t, 0.02) / SampleRate);
        const double pop = std::sin(TwoPi * popPhase) * std::exp(-t / 0.07);
        // The closing filter turns the debris from a bright burst into a dull puff within a few
        // hundredths of a second.
        debrisTone.setup(glide(7200.0, 200.0, t, 0.05), 0.8);
        const double debris = debrisTone.lowpass(rng.bipolar()) * std::exp(-t / 0.11);
        buf[i] = static_cast<float>(std::tanh(2.0 * (0.9 * pop + 0.7 * debris)));
    }
    const BellPatch twinkle { .ratio = 2.0, .index = 1.0, .indexDecay = 0.03, .decay = 0.1, .release = 0.05 };
    playBell(buf, { 0.02, 0.06, 1568.0, 0.25 }, twinkle); // G6
    playBell(buf, { 0.07, 0.06, 2349.0, 0.2 }, twinkle); // D7, a fifth up: it resolves
    buf.resize(toSamples(Length));
    // The generator carries on from the debris loop, which took one draw per sample, so changing
    // Length also moves and retunes these sparkles.
    addSparkles(buf, rng, 5, 0.25, 0.08);
    finish(buf);
    return buf;
}

} // namespace sfx

// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp.h"

#include <algorithm>
#include <cmath>

namespace sfx {

// Only the counter persists between calls. It steps by an odd constant, so it passes through all
// 64-bit values before repeating, while the mixing works on a copy.
uint64_t Rng::next()
{
    // splitmix64: tiny, fast and good enough for noise and musical choices.
    state_ += 0x9E3779B97F4A7C15ull;
    uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Keeps the top 53 bits, as many as a double holds exactly, and scales by 2^-53. The largest
// result stays just under 1, which range() needs to stay within hi.
double Rng::uniform() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }

double Rng::bipolar() { return uniform() * 2.0 - 1.0; }

// For lo 2 and hi 5 the product lies in [0, 4), truncates to 0 through 3 and yields 2 through 5.
// Expects hi to be no smaller than lo.
int Rng::range(int lo, int hi) { return lo + static_cast<int>(uniform() * (hi - lo + 1)); }

bool Rng::chance(double probability) { return uniform() < probability; }

double midiToHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

double dbToGain(double db) { return std::pow(10.0, db / 20.0); }

std::size_t toSamples(double seconds) { return static_cast<std::size_t>(std::max(0.0, seconds) * SampleRate + 0.5); }

void mixAt(Buffer &out, std::size_t index, double v)
{
    // Grows a whole second past the index so that sample-by-sample writing rarely resizes. The
    // spare zeros stay, so a caller needing an exact length must trim.
    if (index >= out.size())
        out.resize(index + SampleRate, 0.0f);
    out[index] += static_cast<float>(v);
}

void mixInto(Buffer &out, const Buffer &in, double gain)
{
    if (out.size() < in.size())
        out.resize(in.size(), 0.0f);
    for (std::size_t i = 0; i < in.size(); ++i)
        out[i] += static_cast<float>(in[i] * gain);
}

namespace {

    // Correction for a jump where the phase wraps, reaching one sample to either side. It is -1
    // just after the wrap and nears +1 just before it, so sawWave() meets at 0 from both sides
    // instead of leaping from 1 to -1. Expects t in [0, 1) and dt below 0.5.
    double polyBlep(double t, double dt)
    {
        if (t < dt) {
            t /= dt;
            return t + t - t * t - 1.0;
        }
        if (t > 1.0 - dt) {
            t = (t - 1.0) / dt;
            return t * t + t + t + 1.0;
        }
        return 0.0;
    }

} // namespace

double sawWave(double phase, double phaseStep) { return 2.0 * phase - 1.0 - polyBlep(phase, phaseStep); }

double squareWave(double phase, double phaseStep)
{
    double v = phase < 0.5 ? 1.0 : -1.0;
    v += polyBlep(phase, phaseStep);
    // The falling edge sits half a cycle later, so the same correction is applied with shifted
    // phase and opposite sign.
    v -= polyBlep(std::fmod(phase + 0.5, 1.0), phaseStep);
    return v;
}

double triangleWave(double phase) { return 1.0 - 4.0 * std::fabs(phase - 0.5); }

void Svf::setup(double cutoffHz, double q)
{
    const double nyquistGuard = 0.45 * SampleRate;
    // The tangent below runs away near half the sample rate, so the cutoff is held between 10 and
    // 19845 Hz. Filter memory is left alone, which lets callers retune in the middle of a sound.
    const double fc = std::clamp(cutoffHz, 10.0, nyquistGuard);
    const double g = std::tan(Pi * fc / SampleRate);
    k_ = 1.0 / std::max(q, 0.1);
    a1_ = 1.0 / (1.0 + g * (g + k_));
    a2_ = g * a1_;
    a3_ = g * a2_;
}

// Advances the filter by one sample, so call just one of tick(), lowpass(), bandpass() or
// highpass() per sample on a given instance.
Svf::Output Svf::tick(double x)
{
    const double v3 = x - ic2_;
    const double v1 = a1_ * ic1_ + a2_ * v3;
    const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2.0 * v1 - ic1_;
    ic2_ = 2.0 * v2 - ic2_;
    return { v2, v1, x - k_ * v1 - v2 };
}

double DcBlocker::tick(double x)
{
    constexpr double Pole = 0.9995; // about 3.5 Hz: below anything audible
    const double y = x - prevIn_ + Pole * prevOut_;
    prevIn_ = x;
    prevOut_ = y;
    return y;
}

Reverb::Reverb(double roomSize, double damping)
    : feedback_(roomSize)
    , damping_(damping)
{
    static const int CombLengths[] = { 1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617 };
    static const int AllpassLengths[] = { 556, 441, 341, 225 };
    for (int len : CombLengths)
        combs_.push_back({ std::vector<float>(len, 0.0f), 0, 0.0 });
    for (int len : AllpassLengths)
        allpasses_.push_back({ std::vector<float>(len, 0.0f), 0 });
}

double Reverb::tick(double x)
{
    constexpr double InputGain = 0.015;
    constexpr double AllpassFeedback = 0.5;
    double out = 0.0;
    for (Comb &c : combs_) {
        const double delayed = c.line[c.pos];
        // Smoothing inside the loop makes highs fade faster on each pass. Damping 0 leaves them
        // untouched; feedback_ must stay below 1 for the tail to die away.
        c.store = delayed * (1.0 - damping_) + c.store * damping_;
        c.line[c.pos] = static_cast<float>(x * InputGain + c.store * feedback_);
        c.pos = (c.pos + 1) % c.line.size();
        out += delayed;
    }
    for (Allpass &a : allpasses_) {
        const double delayed = a.line[a.pos];
        a.line[a.pos] = static_cast<float>(out + delayed * AllpassFeedback);
        a.pos = (a.pos + 1) % a.line.size();
        out = delayed - out;
    }
    return out;
}

Echo::Echo(double delaySeconds, double feedback)
    : line_(std::max<std::size_t>(1, toSamples(delaySeconds)), 0.0f)
    , feedback_(feedback)
{
}

double Echo::tick(double x)
{
    constexpr double ToneSmoothing = 0.35;
    const double delayed = line_[pos_];
    tone_ += (delayed - tone_) * ToneSmoothing;
    // The smoothed signal is what recirculates, so each repeat is duller than the last. The dry
    // input is not in the return value.
    line_[pos_] = static_cast<float>(x + tone_ * feedback_);
    pos_ = (pos_ + 1) % line_.size();
    return tone_;
}

// The result is as long as the input, so a tail survives only as far as the caller has padded the
// input with silence.
Buffer applyReverb(const Buffer &in, double roomSize, double damping)
{
    Reverb reverb(roomSize, damping);
    Buffer out(in.size());
    for (std::size_t i = 0; i < in.size(); ++i)
        out[i] = static_cast<float>(reverb.tick(in[i]));
    return out;
}

Buffer applyEcho(const Buffer &in, double delaySeconds, double feedback)
{
    Echo echo(delaySeconds, feedback);
    Buffer out(in.size());
    for (std::size_t i = 0; i < in.size(); ++i)
        out[i] = static_cast<float>(echo.tick(in[i]));
    return out;
}

void removeDc(Buffer &buf)
{
    DcBlocker blocker;
    for (float &s : buf)
        s = static_cast<float>(blocker.tick(s));
}

double peakOf(const Buffer &buf)
{
    double peak = 0.0;
    for (float s : buf)
        peak = std::max(peak, static_cast<double>(std::fabs(s)));
    return peak;
}

void normalizePeak(Buffer &buf, double peakDb)
{
    const double peak = peakOf(buf);
    // A silent or empty buffer has no peak to scale and would divide by zero.
    if (peak <= 0.0)
        return;
    const double gain = dbToGain(peakDb) / peak;
    for (float &s : buf)
        s = static_cast<float>(s * gain);
}

void fadeEdges(Buffer &buf, double fadeInSeconds, double fadeOutSeconds)
{
    const std::size_t n = buf.size();
    // Clamping to the buffer length keeps short sounds in bounds; the two fades may then overlap
    // and multiply. A zero-length fade skips its loop and so its division.
    const std::size_t fadeIn = std::min(n, toSamples(fadeInSeconds));
    const std::size_t fadeOut = std::min(n, toSamples(fadeOutSeconds));
    for (std::size_t i = 0; i < fadeIn; ++i)
        buf[i] = static_cast<float>(buf[i] * static_cast<double>(i) / fadeIn);
    for (std::size_t i = 0; i < fadeOut; ++i) {
        // Raised cosine so the very end reaches silence without a corner.
        const double x = static_cast<double>(i) / fadeOut;
        buf[n - 1 - i] = static_cast<float>(buf[n - 1 - i] * (0.5 - 0.5 * std::cos(Pi * x)));
    }
}

} // namespace sfx

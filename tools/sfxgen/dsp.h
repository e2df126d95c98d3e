// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Signal-processing building blocks shared by the music and the effects.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sfx {

constexpr int SampleRate = 44100;
constexpr double Pi = 3.14159265358979323846;
constexpr double TwoPi = 2.0 * Pi;

using Buffer = std::vector<float>;

// Fixed-seed generator: every build must produce bit-identical sounds so that
// regenerating the assets never shows up as a spurious change in git.
class Rng {
public:
    explicit Rng(uint64_t seed)
        : state_(seed)
    {
    }
    double uniform(); // [0, 1)
    double bipolar(); // [-1, 1)
    int range(int lo, int hi); // inclusive on both ends
    bool chance(double probability);

private:
    uint64_t next();
    uint64_t state_;
};

double midiToHz(double midi);
double dbToGain(double db);
std::size_t toSamples(double seconds);

// Adds v at index, growing the buffer so instruments never need to know the
// final length of the piece they play in.
void mixAt(Buffer &out, std::size_t index, double v);
void mixInto(Buffer &out, const Buffer &in, double gain);

// Band-limited waveforms (polyBLEP) keep high notes free of aliasing hiss.
double sawWave(double phase, double phaseStep);
double squareWave(double phase, double phaseStep);
double triangleWave(double phase);

// Zero-delay-feedback state-variable filter; stays stable under fast sweeps.
class Svf {
public:
    struct Output {
        double low;
        double band;
        double high;
    };
    void setup(double cutoffHz, double q);
    Output tick(double x);
    double lowpass(double x) { return tick(x).low; }
    double bandpass(double x) { return tick(x).band; }
    double highpass(double x) { return tick(x).high; }

private:
    double a1_ = 0.0, a2_ = 0.0, a3_ = 0.0, k_ = 1.0;
    double ic1_ = 0.0, ic2_ = 0.0;
};

class DcBlocker {
public:
    double tick(double x);

private:
    double prevIn_ = 0.0, prevOut_ = 0.0;
};

// Freeverb-style room: parallel damped combs into series allpasses.
class Reverb {
public:
    Reverb(double roomSize, double damping);
    double tick(double x);

private:
    struct Comb {
        std::vector<float> line;
        std::size_t pos = 0;
        double store = 0.0;
    };
    struct Allpass {
        std::vector<float> line;
        std::size_t pos = 0;
    };
    std::vector<Comb> combs_;
    std::vector<Allpass> allpasses_;
    double feedback_;
    double damping_;
};

// Tempo-synced echo with a darkening feedback path, like tape repeats.
class Echo {
public:
    Echo(double delaySeconds, double feedback);
    double tick(double x);

private:
    std::vector<float> line_;
    std::size_t pos_ = 0;
    double feedback_;
    double tone_ = 0.0;
};

Buffer applyReverb(const Buffer &in, double roomSize, double damping);
Buffer applyEcho(const Buffer &in, double delaySeconds, double feedback);

void removeDc(Buffer &buf);
void normalizePeak(Buffer &buf, double peakDb);
void fadeEdges(Buffer &buf, double fadeInSeconds, double fadeOutSeconds);
double peakOf(const Buffer &buf);

} // namespace sfx

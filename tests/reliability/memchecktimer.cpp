// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <cstdint>

// Preloaded into the memcheck run. VLC's FFmpeg plugins pull in libhwy, whose
// load measures its timer with RDTSCP without asking the CPU whether it has
// it. Memcheck emulates RDTSCP only where CPUID reports it, and some virtual
// CPUs (an AMD EPYC guest here) run it but do not report it, so memcheck
// stopped the run on an unrecognised instruction as soon as VLC opened a song.
// Nothing the game does reads that timer, so a resolution of one tick stands
// in for the measurement.
namespace hwy::platform {
std::uint64_t TimerResolution();

std::uint64_t TimerResolution() { return 1; }
}

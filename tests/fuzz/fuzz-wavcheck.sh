#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Aerolume developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the WAV check's fuzz target with Clang and fuzzes it for a bounded
# number of inputs, starting from seeds made of the tests' WAV fixtures and the
# game's own effects:
#   tests/fuzz/fuzz-wavcheck.sh FOLDER [INPUTS]
# FOLDER keeps the build and the corpus, which grows from run to run; an input
# that makes AddressSanitizer or UndefinedBehaviorSanitizer report, that the
# check judges otherwise than the target's own statement of the rules, whose
# copy differs from it, or that takes too long, lands in FOLDER/findings and
# fails the run. INPUTS defaults to a million, a minute and a half on one core:
# a deleted size check of the data chunk and a walk offset held in 16 bits were
# both found among the seeds.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
folder=${1:?usage: fuzz-wavcheck.sh FOLDER [INPUTS]}
inputs=${2:-1000000}
# The inputs' bound comes first; this one only stops a run that crawls.
longest_seconds=600
# One input that takes this long is a finding: the walk never hangs.
input_timeout_seconds=5
# Longer than the game's effects (28 to 49 KB), past 64 KiB, so that a walk
# whose offset wraps at 32 or 64 KiB is met; far below the check's limit on a
# whole file.
longest_input_bytes=131072

cmake -S "$here" -B "$folder" -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$folder" -j"$("$here/../../scripts/jobs")"
if [[ ! -x "$folder/fuzz_wavcheck" ]]; then
    echo "fuzz-wavcheck.sh: Clang built no fuzz target (is libFuzzer there?)" >&2
    exit 1
fi
"$folder/fuzz_wavseeds" "$folder/seeds"
cp "$here"/../../Sfx/*.wav "$folder/seeds/"
mkdir -p "$folder/corpus" "$folder/findings"
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
"$folder/fuzz_wavcheck" -runs="$inputs" -max_total_time="$longest_seconds" -timeout="$input_timeout_seconds" \
    -max_len="$longest_input_bytes" -len_control=0 -keep_seed=1 -artifact_prefix="$folder/findings/" -print_final_stats=1 \
    "$folder/corpus" "$folder/seeds"

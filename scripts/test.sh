#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vonel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds, and runs every test headless; then builds the other
# combinations the README offers, runs every test again under AddressSanitizer and
# UndefinedBehaviorSanitizer and the units with threads under ThreadSanitizer, builds the
# Debian package and checks it, and fuzzes the readers of outside files briefly.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/ccache.sh
jobs="$(nproc)"

bash scripts/build.sh   # build/: the program, its tests and its benchmarks
(cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$jobs")

# The other build combinations the README offers, each in a folder of its own: CMake's
# defaults, and the benchmarks without the tests.
cmake -S . -B build-defaults "${vonel_cache[@]}" >/dev/null
cmake --build build-defaults --parallel "$jobs"
cmake -S . -B build-bench -DBUILD_TESTING=OFF -DVONEL_BUILD_BENCHMARKS=ON "${vonel_cache[@]}" >/dev/null
cmake --build build-bench --parallel "$jobs"

# The sanitizer builds of CMakePresets.json (build-asan/, build-tsan/): every test under
# AddressSanitizer and UndefinedBehaviorSanitizer, the tests labelled `threads` under
# ThreadSanitizer. Any report stops its test, which fails the run.
for preset in asan tsan; do
  cmake --preset "$preset" "${vonel_cache[@]}" >/dev/null
  cmake --build --preset "$preset" --parallel "$jobs"
  ctest --preset "$preset" --parallel "$jobs"
done

bash scripts/package-check.sh build   # the Debian package, built and checked

# The readers of outside files, fuzzed for a short fixed number of inputs (scripts/fuzz.sh).
bash scripts/fuzz.sh

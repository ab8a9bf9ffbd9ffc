#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vonel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the fuzz targets (fuzz/) with clang, AddressSanitizer and UndefinedBehaviorSanitizer
# in build-fuzz/, runs every seed once, whole, then lets each target try FUZZ_RUNS inputs
# (200000 by default) grown from its seeds. Any crash, sanitizer report or hang fails.
#
#   scripts/fuzz.sh                      # the short run of scripts/test.sh
#   FUZZ_RUNS=-1 FUZZ_SECONDS=3600 scripts/fuzz.sh   # fuzz each target for an hour
set -euo pipefail
cd "$(dirname "$0")/.."

runs="${FUZZ_RUNS:-200000}"
seconds="${FUZZ_SECONDS:-0}"
build=build-fuzz

source scripts/ccache.sh
CXX=clang++ cmake -S . -B "$build" -DVONEL_BUILD_FUZZERS=ON -DBUILD_TESTING=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "${vonel_cache[@]}" >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target fuzz_score_reader fuzz_rtf_reader

# Seeds too large to keep in the repository: a text score file and what /dev/zero gives,
# both one byte past the largest score file read. The help's own RTF seeds its reader.
generated="$build/generated-seeds"
mkdir -p "$generated/score" "$generated/rtf"
head -c 1048577 < <(yes $'0\r') > "$generated/score/text-beyond-1MiB.ini"
head -c 1048577 /dev/zero > "$generated/score/zeros-beyond-1MiB.ini"
cp resources/Vonel.rtf "$generated/rtf/"

export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"

# Runs a command with its output in a log: the end of it when all went well, all of its
# last part when not.
logged() {
  local log=$1
  shift
  if "$@" >"$log" 2>&1; then
    grep -E '^(Done|stat::|Executed|INFO: (seed corpus|A corpus))' "$log" | tail -n 6 || true
  else
    tail -n 80 "$log"
    echo "FAILED: $* (full output in $log)" >&2
    return 1
  fi
}

# fuzz target seed_folder...
fuzz() {
  local target=$1
  shift
  local program="$build/fuzz/$target"
  local seeds=()
  mapfile -d '' seeds < <(find "$@" -type f -print0 | sort -z)
  echo "== $target: each of ${#seeds[@]} seeds once, whole"
  logged "$build/$target-seeds.log" "$program" -rss_limit_mb=4096 -artifact_prefix="$build/" "${seeds[@]}"
  # The work corpus grows across runs in build-fuzz/; the seeds stay as they are.
  local corpus="$build/corpus/$target"
  mkdir -p "$corpus"
  echo "== $target: $runs inputs (FUZZ_SECONDS=$seconds)"
  logged "$build/$target.log" "$program" -runs="$runs" -max_total_time="$seconds" -max_len=4096 \
    -timeout=10 -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix="$build/" "$corpus" "$@"
}

fuzz fuzz_score_reader fuzz/corpus/score "$generated/score"
fuzz fuzz_rtf_reader fuzz/corpus/rtf "$generated/rtf"

#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vonel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the benchmark programs when needed, runs them all and prints one table of the
# figures against their goals. The window benchmarks run on the offscreen platform, and on
# an X server as well: the one in $DISPLAY when set, else a private Xvfb when installed.
# The programs' full output goes to build/bench/last-run.log.
#
#   bench/run.sh
#   RUNS=15             start-up rounds (each runs Vonel and the bare window once)
#   PRESSES=1000        key presses timed for the sound latency
#   NOTES=1000          MIDI keyboard notes timed through a private JACK server
#   BENCH_DISPLAY=:75   the display number for the private Xvfb (else the first free one)
#   BUILD_DIR=build     the CMake build folder, configured here (with the benchmarks) when
#                       it is not yet
#   IDLE=0              skips the idle benchmark (bench/idle.sh, about 70 s, on the X server
#                       when there is one; it starts a PulseAudio server of its own)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
runs=${RUNS:-15}
presses=${PRESSES:-1000}
notes=${NOTES:-1000}

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVONEL_BUILD_BENCHMARKS=ON >/dev/null
elif ! grep -q '^VONEL_BUILD_BENCHMARKS:BOOL=ON$' "$build/CMakeCache.txt"; then
  cmake -S "$root" -B "$build" -DVONEL_BUILD_BENCHMARKS=ON >/dev/null
fi
build_type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt")
mkdir -p "$build/bench"
log=$build/bench/last-run.log
if ! cmake --build "$build" --parallel 2 --target bench_draw bench_startup bench_latency bench_idle_probe \
    bench_midi_latency bench_journal bench_progress >"$log" 2>&1; then
  cat "$log" >&2
  exit 1
fi
bin=$build/bench
rows=$(mktemp)
xvfb_pid=""
cleanup() {
  rm -f "$rows"
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
}
trap cleanup EXIT

# run WHERE COMMAND...: appends the command's rows, labelled WHERE, and its output to the log.
run() {
  local where=$1
  shift
  echo "== $where: $*" >>"$log"
  "$@" 2>>"$log" | tee -a "$log" | awk -F'\t' -v where="$where" -v OFS='\t' '$1 == "ROW" { $1 = where; print }' >>"$rows" || true
}

# The platforms: offscreen always, then an X server if there is one or one can be started.
platforms=(offscreen)
x_display=${DISPLAY:-}
x_label="xcb ($x_display)"
if [ -z "$x_display" ] && command -v Xvfb >/dev/null; then
  displayfd=$(mktemp)
  # -displayfd: Xvfb writes its display number once it accepts clients.
  Xvfb ${BENCH_DISPLAY:-} -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$displayfd" >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 50); do
    [ -s "$displayfd" ] && break
    sleep 0.1
  done
  if [ -s "$displayfd" ]; then
    x_display=:$(tr -d '[:space:]' <"$displayfd")
    x_label="xcb (Xvfb $x_display)"
  fi
  rm -f "$displayfd"
fi
if [ -n "$x_display" ]; then
  platforms+=(xcb)
else
  echo "No X server (no DISPLAY, and Xvfb could not start): offscreen only." >&2
fi

run "-" "$bin/bench_draw"
run "-" "$bin/bench_journal"
for platform in "${platforms[@]}"; do
  if [ "$platform" = offscreen ]; then
    where=offscreen
    env=(env QT_QPA_PLATFORM=offscreen)
  else
    where=$x_label
    env=(env QT_QPA_PLATFORM=xcb DISPLAY="$x_display")
  fi
  run "$where" "${env[@]}" "$bin/bench_startup" "$runs"
  run "$where" "${env[@]}" "$bin/bench_latency" "$presses"
  run "$where" "${env[@]}" "$bin/bench_midi_latency" "$notes"
  run "$where" "${env[@]}" "$bin/bench_progress" "$runs"
  idle_env=("${env[@]}")
  idle_where=$where
done
if [ "${IDLE:-1}" != 0 ]; then
  run "$idle_where" "${idle_env[@]}" "$root/bench/idle.sh" "$bin"
fi

cpu=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)
echo "Vonel benchmarks, $(date '+%Y-%m-%d %H:%M'), $(nproc) cores ($cpu), $build_type build"
echo
awk -F'\t' '
  { for (i = 1; i <= NF; i++) { cell[NR, i] = $i; if (length($i) > width[i]) width[i] = length($i) } }
  END {
    split("Where|Figure|Measured|Goal|Verdict", head, "|")
    for (i = 1; i <= 5; i++) if (length(head[i]) > width[i]) width[i] = length(head[i])
    line = ""
    for (i = 1; i <= 5; i++) line = line sprintf("%-" width[i] "s  ", head[i])
    sub(/ +$/, "", line)
    print line
    line = ""
    for (i = 1; i <= 5; i++) { dash = sprintf("%" width[i] "s", ""); gsub(/ /, "-", dash); line = line dash "  " }
    sub(/ +$/, "", line)
    print line
    for (r = 1; r <= NR; r++) {
      line = ""
      for (i = 1; i <= 5; i++) line = line sprintf("%-" width[i] "s  ", cell[r, i])
      sub(/ +$/, "", line)
      print line
    }
  }' "$rows"
echo
echo "Full output: $log"

#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vonel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Idle CPU of Vonel and of the sound server, side by side with a Qt window holding a label
# and a button, and the same for the bare window. Starts its own PulseAudio server on a null
# sink (private runtime folder and socket), then for each program measures the CPU time it
# and the server use over IDLE_SECONDS of doing nothing:
#   - Vonel open, its sound started, no note played yet;
#   - Vonel after one note (key 4, "Mi" 40, the longest tail of the keyboard's bass) had
#     DIE_AWAY_SECONDS to die away;
#   - the window with a label and a button;
# and the first note after that silence: from just before the press to the first block the
# synthesizer rendered after its Note On into the program's stream, against notes played
# mid-phrase (NOTES of them, 250 ms apart).
# Prints the figures as bench/run.sh's ROW lines; QT_QPA_PLATFORM and DISPLAY choose the
# platform.
#
#   bench/idle.sh BENCH_BIN_FOLDER
#   IDLE_SECONDS=10 DIE_AWAY_SECONDS=32 NOTES=20
set -euo pipefail

bin=$1
seconds=${IDLE_SECONDS:-10}
die_away=${DIE_AWAY_SECONDS:-32}
goal_ms=50

work=$(mktemp -d)
server=""
cleanup() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

row() { printf 'ROW\t%s\t%s\t%s\t%s\n' "$@"; }

if ! command -v pulseaudio >/dev/null; then
  row "Idle CPU per ${seconds} s" "not measured: pulseaudio is not installed" "<= $goal_ms ms" "not measured"
  exit 0
fi

mkdir -m 700 "$work/runtime" "$work/home" "$work/scores"
socket=$work/runtime/native
# A server of its own: nothing else plays into it, and the user's own server is left alone.
HOME=$work/home XDG_RUNTIME_DIR=$work/runtime pulseaudio -n --daemonize=no --exit-idle-time=-1 \
  --disallow-exit --disallow-module-loading \
  -L "module-native-protocol-unix socket=$socket auth-anonymous=1" -L module-null-sink \
  >"$work/pulseaudio.log" 2>&1 &
server=$!
export PULSE_SERVER=unix:$socket XDG_RUNTIME_DIR=$work/runtime HOME=$work/home
for _ in $(seq 50); do
  pactl info >/dev/null 2>&1 && break
  sleep 0.1
done
if ! pactl info >/dev/null 2>&1; then
  cat "$work/pulseaudio.log" >&2
  row "Idle CPU per ${seconds} s" "not measured: the PulseAudio server did not start" "<= $goal_ms ms" "not measured"
  exit 0
fi

# CPU time of a process in nanoseconds: the sum over its threads (schedstat, nanoseconds).
cpu_ns() {
  local sum=0 run _
  for stat in /proc/"$1"/task/*/schedstat; do
    read -r run _ <"$stat" 2>/dev/null || continue
    sum=$((sum + run))
  done
  echo "$sum"
}
# Context switches of a process (its threads' wakeups, roughly).
switches() {
  local sum=0 key value
  for status in /proc/"$1"/task/*/status; do
    while read -r key value; do
      case $key in voluntary_ctxt_switches: | nonvoluntary_ctxt_switches:) sum=$((sum + value)) ;; esac
    done <"$status" 2>/dev/null || true
  done
  echo "$sum"
}
threads() { ls /proc/"$1"/task | wc -l; }

# idle_row FIGURE PID: measures PID and the server over the idle time and prints the row.
idle_row() {
  local figure=$1 pid=$2
  local p0 s0 w0 p1 s1 w1
  p0=$(cpu_ns "$pid"); s0=$(cpu_ns "$server"); w0=$(switches "$pid")
  sleep "$seconds"
  p1=$(cpu_ns "$pid"); s1=$(cpu_ns "$server"); w1=$(switches "$pid")
  local program_ms=$(((p1 - p0) / 1000000)) server_ms=$(((s1 - s0) / 1000000))
  local total=$((program_ms + server_ms))
  local verdict=met
  [ "$total" -le "$goal_ms" ] || verdict=MISSED
  row "$figure" "$program_ms + server $server_ms = $total ms ($((w1 - w0)) wakeups, $(threads "$pid") threads)" \
    "<= $goal_ms ms" "$verdict"
}

# wait_for WORD FD: reads lines from FD until one starts with WORD; prints it.
wait_for() {
  local line
  while read -r -t 30 line <&"$2"; do
    echo "$line" >&2
    case $line in "$1"*) echo "$line"; return 0 ;; esac
  done
  return 1
}

coproc PROBE { exec "$bin/bench_idle_probe" "$work/scores" 2>&1; }
probe=$PROBE_PID
wait_for ready "${PROBE[0]}" >/dev/null
driver=$(wait_for driver "${PROBE[0]}")
driver=${driver#driver }
sleep 2 # the start's last allocations and timers
idle_row "Idle CPU per ${seconds} s, Vonel + server, open, no note yet (driver: $driver)" "$probe"
echo "press 4" >&"${PROBE[1]}"
wait_for pressed "${PROBE[0]}" >/dev/null
sleep "$die_away"
idle_row "Idle CPU per ${seconds} s, Vonel + server, ${die_away} s after a note" "$probe"

# note_ms KEY: presses KEY and prints the probe's time to the rendered note.
note_ms() {
  echo "press $1" >&"${PROBE[1]}"
  local line
  line=$(wait_for note "${PROBE[0]}")
  echo "${line#note }"
}
first=$(note_ms 24)
phrase=()
for i in $(seq "${NOTES:-20}"); do
  sleep 0.25
  phrase+=("$(note_ms $((10 + (i * 7) % 30)))")
done
if [ "$first" = none ]; then
  row "First note after $((die_away + seconds)) s, press to the note rendered" "not measured: no stream of the program's own ($driver)" "<= mid-phrase + 10 ms" "not measured"
else
  mid=$(printf '%s\n' "${phrase[@]}" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }')
  worst=$(printf '%s\n' "${phrase[@]}" | sort -g | tail -n 1)
  verdict=$(awk -v f="$first" -v m="$mid" 'BEGIN { print (f <= m + 10) ? "met" : "MISSED" }')
  row "First note after $((die_away + seconds)) s, press to the note rendered into the stream" \
    "$(printf '%.2f ms; mid-phrase median %.2f ms, max %.2f ms (%d notes)' "$first" "$mid" "$worst" "${#phrase[@]}")" \
    "<= mid-phrase + 10 ms" "$verdict"
fi
eval "exec ${PROBE[1]}>&-" # end of its input: the probe quits
wait "$probe" 2>/dev/null || true

coproc BARE { exec "$bin/bench_bare_window" --idle 2>&1; }
bare=$BARE_PID
wait_for ready "${BARE[0]}" >/dev/null
sleep 2
idle_row "Idle CPU per ${seconds} s, a window with a label and a button + server" "$bare"
kill "$bare" 2>/dev/null || true
wait "$bare" 2>/dev/null || true

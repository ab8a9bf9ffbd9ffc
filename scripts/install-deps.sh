#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vonel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that building, running and testing Vonel need,
# skipping the ones already present. Runs as root, or through sudo.
set -euo pipefail

packages=(
  # build
  cmake g++ make pkgconf
  qt6-base-dev qt6-base-dev-tools qt6-translations-l10n
  libfluidsynth-dev libasound2-dev libglib2.0-dev libpulse-dev
  librtmidi-dev libjack-jackd2-dev
  libsqlite3-dev
  # the microphone's pitch and onset detection, loaded at run time like FluidSynth
  libaubio-dev
  libbenchmark-dev
  # build: the compiled units shared between the build folders of scripts/test.sh
  ccache
  # run: a General MIDI SoundFont for the synthesizer
  fluid-soundfont-gm
  # test: a JACK server without a sound card, for the MIDI keyboard tests
  jackd2
  # test and look: a headless X server, a few tools to click and take pictures
  xvfb xauth xdotool imagemagick
  # the sound benchmarks' private sound server, and a recorder to listen to it
  pulseaudio pulseaudio-utils
  # speech for the microphone's test and benchmark: voices that must press no key
  espeak-ng
  fonts-dejavu-core fonts-liberation2
  # package: build the Debian package (dpkg-shlibdeps, file) and check it
  dpkg-dev file lintian appstream desktop-file-utils man-db
)

# fuzz: clang with its libFuzzer and sanitizer runtimes (scripts/fuzz.sh)
packages+=(clang libclang-rt-14-dev)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"

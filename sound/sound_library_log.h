// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Sends what the synthesizer and the audio libraries beneath it would print to the sound's
// log instead.

namespace vonel {

struct FluidSynthLibrary;

// The program shows no sound failure, so no library may print one either: FluidSynth's log,
// ALSA's error reports, and GLib's log of libraries without a log domain of their own (the
// instrument loader FluidSynth falls back on reports a file it cannot read there) all go to
// the "vonel.sound" category, which is off by default. Safe to call often, from any thread;
// takes effect once for the whole process.
void logSoundLibrariesToCategory(const FluidSynthLibrary& library);

} // namespace vonel

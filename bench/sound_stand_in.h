// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's synthesizer settings, made to sound on machines without a sound device.

#include "sound/fluid_synth_output.h"

namespace vonel::bench {

// FluidSynth's driver that stands in for a sound device.
inline constexpr const char* kStandInDriver = "file";

// The settings the program uses, with one more audio driver tried last: FluidSynth's file
// driver, which renders in real time, period by period, into "fluidsynth.wav" in the current
// folder. Where a sound device works the program's own drivers are taken first and nothing
// changes; where none does (a build server) the synthesizer, its SoundFont and its audio
// thread still run, instead of the silent output the program would fall back to.
FluidSynthConfig soundWithStandIn();

} // namespace vonel::bench

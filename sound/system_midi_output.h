// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The system's default MIDI synthesizer: FluidSynth with the system's General MIDI SoundFont.

#include "sound/midi_output.h"

#include <memory>

namespace vonel {

std::unique_ptr<MidiOutput> makeSystemMidiOutput();

} // namespace vonel

// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/system_midi_output.h"

#include "sound/fluid_synth_output.h"

namespace vonel {

std::unique_ptr<MidiOutput> makeSystemMidiOutput()
{
    return std::make_unique<FluidSynthOutput>(FluidSynthConfig::system());
}

} // namespace vonel

// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The JACK client behind an RtMidi input, which RtMidi's interface keeps to itself.

#include <jack/jack.h>
#include <rtmidi/rtmidi_c.h>

namespace vonel {

// The JACK client of an RtMidi input made on JACK; null for one on another MIDI system, or
// one that found no server. Read from RtMidi's own objects: the input must come from the
// RtMidi the program was built for (RtMidiLibrary::systemFileName).
jack_client_t* jackClientOfRtMidiInput(RtMidiInPtr device);

} // namespace vonel

// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which MIDI system the input uses, and which of its sources are keyboards to listen to.

#include <functional>
#include <optional>
#include <string_view>

namespace vonel {

enum class MidiApi { Alsa, Jack };

// The environment variable that overrides the choice: "alsa", "jack" or "none".
inline constexpr const char* kMidiApiVariable = "VONEL_MIDI_API";

// The MIDI system to listen on, given the variable's value (empty when unset). By default
// the ALSA sequencer when it opens (every Linux desktop has one, and a USB keyboard is a
// sequencer client even under PipeWire), else a running JACK server; never both, or a
// keyboard bridged from one into the other would play every note twice. "alsa" and "jack"
// take that system only, when it is there; "none" takes none. An unknown value counts as
// unset. The probes are called only when the answer depends on them.
std::optional<MidiApi> chooseMidiApi(std::string_view setting, const std::function<bool()>& alsaOpens,
                                     const std::function<bool()>& jackRuns);

// True for a source to connect to: any port listed, except the system's loop-back ports
// ("Midi Through") and the ports of clients named `ownClient` (a JACK client that shares
// its name gets "-NN" added).
bool isKeyboardSource(std::string_view portName, std::string_view ownClient);

} // namespace vonel

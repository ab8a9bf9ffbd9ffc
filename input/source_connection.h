// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether a source the input opened is still connected to the input's own port.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vonel {

// A keyboard unplugged and plugged back between two listings comes back under the same name
// (and, on the ALSA sequencer, often at the same address), but its connection to the input
// is gone with the port it had. What tells is the connection: the ports the source sends to,
// named as the MIDI system names them (JACK: "client:port"; the ALSA sequencer: its address
// "client:port" in numbers).
class SourceConnection {
public:
    // `before`: the ports the source sent to before the input connected its own.
    explicit SourceConnection(std::vector<std::string> before = {});

    // Given the ports the source sends to now: true while the input's port is among them.
    // The input's port is the one that was not there before, learnt at the first check (the
    // MIDI system may show a new connection a moment after making it, never a listing
    // later).
    bool stillConnected(const std::vector<std::string>& now);

private:
    std::vector<std::string> before_;
    std::string own_; // empty until learnt
};

// The ALSA sequencer address at the end of a source's name as RtMidi lists it
// ("USB Keyboard:USB Keyboard MIDI 1 24:0" gives client 24, port 0); nothing when the name
// does not end with one.
struct SequencerAddress {
    int client = 0;
    int port = 0;
    bool operator==(const SequencerAddress&) const = default;
};
std::optional<SequencerAddress> sequencerAddressOf(std::string_view sourceName);

} // namespace vonel

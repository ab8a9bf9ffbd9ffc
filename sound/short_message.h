// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Decoding of packed MIDI 1.0 short messages into channel voice messages.

#include <cstdint>
#include <optional>

namespace vonel {

enum class ChannelMessageKind {
    NoteOff,
    NoteOn,
    PolyPressure,
    ControlChange,
    ProgramChange,
    ChannelPressure,
    PitchBend,
};

// One channel voice message. `number` is the key, controller or program; `value` the
// velocity, pressure, controller value or the 14-bit pitch bend (8192 = centre).
struct ChannelMessage {
    ChannelMessageKind kind;
    int channel; // 0..15, MIDI channel 1 is 0
    int number;  // 0..127, 0 where the message has none
    int value;   // 0..127, or 0..16383 for a pitch bend

    friend bool operator==(const ChannelMessage&, const ChannelMessage&) = default;
};

// Reads a message packed as status in bits 0-7, first data byte in bits 8-15, second in
// bits 16-23 (bits 24-31 are ignored). Gives nothing for what is not a well-formed channel
// voice message: a data byte in the status place, system messages, a data byte above 127.
// The unused second byte of a one-byte message is ignored.
std::optional<ChannelMessage> decodeShortMessage(uint32_t packed);

} // namespace vonel

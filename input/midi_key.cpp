// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/midi_key.h"

namespace vonel {

std::optional<int32_t> keyPressedBy(const uint8_t* bytes, std::size_t size)
{
    constexpr uint8_t kNoteOn = 0x90;
    constexpr uint8_t kDataMask = 0x80;
    // A Note On is exactly three bytes; the low nibble is the channel and is ignored.
    if (bytes == nullptr || size != 3 || (bytes[0] & 0xF0) != kNoteOn)
        return std::nullopt;
    const uint8_t note = bytes[1];
    const uint8_t velocity = bytes[2];
    // Data bytes have the top bit clear, and velocity 0 means a released key.
    if ((note & kDataMask) != 0 || (velocity & kDataMask) != 0 || velocity == 0)
        return std::nullopt;
    if (note < kLowestMidiKey || note > kHighestMidiKey)
        return std::nullopt;
    // For instance middle C, note 60, gives key 24.
    return note - kLowestMidiKey;
}

} // namespace vonel

// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which key of the drawn keyboard a MIDI message presses, if any.

#include <cstddef>
#include <cstdint>
#include <optional>

namespace vonel {

// The drawn keyboard's lowest C and highest B as MIDI notes.
inline constexpr int kLowestMidiKey = 36;
inline constexpr int kHighestMidiKey = 83;

// A Note On with a velocity, on any channel, for a note the drawn keyboard has: the key
// (note - 36). Nothing for everything else: Note On with velocity 0 (a Note Off), Note Off,
// notes out of range, controllers, pitch bend, aftertouch, program changes, system
// messages, and anything malformed.
std::optional<int32_t> keyPressedBy(const uint8_t* bytes, std::size_t size);

} // namespace vonel

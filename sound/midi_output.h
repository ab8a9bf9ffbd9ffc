// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A MIDI output with the three operations the voice relies on.

#include <cstdint>

namespace vonel {

// Opens the default synthesizer, takes packed MIDI 1.0 short messages (status in bits 0-7,
// first data byte in bits 8-15, second in bits 16-23), closes. Failures are silent: an
// output that could not open takes every message as a no-op.
class MidiOutput {
public:
    virtual ~MidiOutput() = default;
    virtual void open() = 0;
    virtual void sendShortMessage(uint32_t packed) = 0;
    virtual void close() = 0;
};

} // namespace vonel

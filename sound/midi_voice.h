// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The MIDI voice: one note at a time over two channels split at middle C.

#include "sound/midi_output.h"

#include <cstdint>

namespace vonel {

class MidiVoice {
public:
    // Channel 2's pan: hard right, the mirror of channel 1's hard left, so that the split at
    // middle C is heard as plainly as it is seen: bass wholly left, treble wholly right.
    static constexpr uint32_t kHighChannelPan = 127;
    // Notes from middle C up sound on channel 2, the ones below on channel 1.
    static constexpr int16_t kMiddleC = 60;

    explicit MidiVoice(MidiOutput& output);

    // Opens the output and sets both channels up: same piano, full volume, panned apart.
    void OpenMidiVoice();
    // Silences the last note of each channel and starts `note`.
    void PlayNote(int16_t note);
    void CloseMidiVoice();

    int16_t LastLowNote() const { return lastLowNote_; }
    int16_t LastHighNote() const { return lastHighNote_; }

private:
    MidiOutput& output_;
    int16_t lastLowNote_ = 0;
    int16_t lastHighNote_ = 0;
};

} // namespace vonel

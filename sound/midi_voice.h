#pragma once
// The MIDI voice: one note at a time over two channels split at middle C.

#include "sound/midi_output.h"

#include <cstdint>

namespace vonel {

class MidiVoice {
public:
    explicit MidiVoice(MidiOutput& output);

    // Opens the output and sets both channels up.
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

#include "sound/midi_voice.h"

namespace vonel {

MidiVoice::MidiVoice(MidiOutput& output) : output_(output) {}

void MidiVoice::OpenMidiVoice() { output_.open(); }
void MidiVoice::PlayNote(int16_t) {}
void MidiVoice::CloseMidiVoice() { output_.close(); }

} // namespace vonel

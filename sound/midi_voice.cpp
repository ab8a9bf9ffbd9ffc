// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/midi_voice.h"

namespace vonel {

namespace {

constexpr uint32_t kNoteOff = 0x80;
constexpr uint32_t kNoteOn = 0x90;
constexpr uint32_t kControlChange = 0xB0;
constexpr uint32_t kProgramChange = 0xC0;
constexpr uint32_t kLowChannel = 0;  // MIDI channel 1
constexpr uint32_t kHighChannel = 1; // MIDI channel 2
constexpr uint32_t kChannelVolume = 7;
constexpr uint32_t kPan = 10;
constexpr uint32_t kBankSelectLsb = 32;
constexpr uint32_t kFullVelocity = 127;

constexpr uint32_t pack(uint32_t status, uint32_t first, uint32_t second = 0)
{
    return status | (first << 8) | (second << 16);
}

// A note number as the first data byte: note x 256 + status in 32-bit arithmetic. Callers
// pass 0..127; anything else makes a malformed message, which an output drops.
constexpr uint32_t dataByte(int16_t value) { return static_cast<uint32_t>(int32_t{value}); }

} // namespace

MidiVoice::MidiVoice(MidiOutput& output) : output_(output) {}

void MidiVoice::OpenMidiVoice()
{
    output_.close();
    output_.open();
    // Each channel: the piano (program 0), full volume, bank LSB 0 after the program, pan.
    output_.sendShortMessage(pack(kProgramChange | kLowChannel, 0));
    output_.sendShortMessage(pack(kControlChange | kLowChannel, kChannelVolume, 127));
    output_.sendShortMessage(pack(kControlChange | kLowChannel, kBankSelectLsb, 0));
    output_.sendShortMessage(pack(kControlChange | kLowChannel, kPan, 0));
    output_.sendShortMessage(pack(kProgramChange | kHighChannel, 0));
    output_.sendShortMessage(pack(kControlChange | kHighChannel, kChannelVolume, 127));
    output_.sendShortMessage(pack(kControlChange | kHighChannel, kBankSelectLsb, 0));
    output_.sendShortMessage(pack(kControlChange | kHighChannel, kPan, kHighChannelPan));
}

void MidiVoice::PlayNote(int16_t note)
{
    output_.sendShortMessage(pack(kNoteOff | kLowChannel, dataByte(lastLowNote_)));
    output_.sendShortMessage(pack(kNoteOff | kHighChannel, dataByte(lastHighNote_)));
    if (note >= kMiddleC) {
        output_.sendShortMessage(pack(kNoteOn | kHighChannel, dataByte(note), kFullVelocity));
        lastHighNote_ = note;
    } else {
        output_.sendShortMessage(pack(kNoteOn | kLowChannel, dataByte(note), kFullVelocity));
        lastLowNote_ = note;
    }
}

void MidiVoice::CloseMidiVoice() { output_.close(); }

} // namespace vonel

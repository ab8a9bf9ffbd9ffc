#pragma once
// The whole reaction to a key of the on-screen piano pressed with the mouse.

#include "model/key_map.h"
#include "model/mode.h"
#include "model/note_table.h"
#include "staff/staff_display.h"

#include <array>

class QLabel;

namespace vonel {

class MidiVoice;

// What a key press reads and changes, all owned by the window.
struct KeyResponse {
    Mode mode = Mode::Discovery;
    int32_t currentNote = 0;
    int32_t scoreLimit = 0;
    NoteTable* table = nullptr;
    const KeyMap* keys = nullptr;
    std::array<QLabel*, 2> keyNames{}; // Label5(0) left, Label5(1) right
    QLabel* trainingName = nullptr;    // Label6: hidden while the note is asked
    StaffControls staff;
    MidiVoice* voice = nullptr;
};

void HandleKey(const KeyResponse& response, int32_t key);

} // namespace vonel

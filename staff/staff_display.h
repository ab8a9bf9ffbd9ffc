// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Puts one spelling's symbols and ledger lines on the staff, or takes the symbols away.

#include "model/note_table.h"

class QWidget;

namespace vonel {

class LineControl;

// The controls of the staff panel that a note moves or switches.
struct StaffControls {
    QWidget* frame = nullptr;          // Frame3: its Height is the hidden place
    QWidget* noteStemDown = nullptr;   // Image2(0), bass notes
    QWidget* noteStemUp = nullptr;     // Image2(1), treble notes
    QWidget* flat = nullptr;           // Image3(0)
    QWidget* sharp = nullptr;          // Image3(1)
    LineControl* lowLedger = nullptr;      // Line1(0), second below the bass staff
    LineControl* middleCLedger = nullptr;  // Line2(0)
    LineControl* movableLedger = nullptr;  // Line0
};

void ShowNote(const StaffControls& staff, const NoteTable& table, int32_t index);
void ClearStaff(const StaffControls& staff);

} // namespace vonel

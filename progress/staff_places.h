// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the Progrès window's grand staff writes each of the 68 spellings: one column per
// spelling of a staff, its height in half line-spaces, its accidental, its ledger lines.
// Taken from the note table's head positions, so that every note stands where the main
// window shows it.

#include "model/note_table.h"

#include <array>
#include <vector>

namespace vonel {

enum class StaffAccidental { None, Sharp, Flat };

struct StaffPlace {
    bool treble = false;   // written on the treble staff (middle C and up)
    int column = 0;        // 0..33: the bass staff and the treble staff each hold 34 spellings
    int step = 0;          // half line-spaces above the staff's bottom line (negative below it)
    StaffAccidental accidental = StaffAccidental::None;
};

using StaffPlaces = std::array<StaffPlace, kSpellingCount>;

inline constexpr int kStaffColumns = kFirstTrebleSpelling;
// The staff's top line, in half line-spaces above its bottom line.
inline constexpr int kTopLineStep = 8;

// Needs a built note table (names and head positions).
StaffPlaces staffPlaces(const NoteTable& table);

// The ledger lines a note at `step` needs, as steps (even, outside 0..kTopLineStep).
std::vector<int> ledgerSteps(int step);

} // namespace vonel

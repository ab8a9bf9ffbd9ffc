// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "staff/staff_display.h"

#include "controls/controls.h"
#include "model/rounding.h"

namespace vonel {

namespace {

int hiddenPlace(const StaffControls& staff)
{
    return roundToInt32(twipsHeight(staff.frame));
}

struct LedgerLines {
    bool low;
    bool middleC;
    bool movable;
    int movableY; // 0: leave the movable line where it is
};

LedgerLines ledgerLinesFor(int32_t index)
{
    if (index >= 0 && index <= 6) // "Do" to "Mi" of the lowest octave
        return {true, false, true, 2040};
    if (index == 34 || index == 35) // middle C and its sharp
        return {false, true, false, 0};
    if (index >= 63 && index <= 67) // "Lab" to "Si" of the top octave
        return {false, false, true, 360};
    return {false, false, false, 0};
}

} // namespace

void ShowNote(const StaffControls& staff, const NoteTable& table, int32_t index)
{
    const NoteSpelling& spelling = table[static_cast<size_t>(index)];
    if (index < kFirstTrebleSpelling) {
        setTwipsTop(staff.noteStemDown, spelling.HeadTop);
        setTwipsTop(staff.noteStemUp, hiddenPlace(staff));
    } else {
        setTwipsTop(staff.noteStemDown, hiddenPlace(staff));
        setTwipsTop(staff.noteStemUp, spelling.HeadTop);
    }
    setTwipsTop(staff.flat, spelling.FlatTop);
    setTwipsTop(staff.sharp, spelling.SharpTop);

    const LedgerLines lines = ledgerLinesFor(index);
    staff.lowLedger->setVisible(lines.low);
    staff.middleCLedger->setVisible(lines.middleC);
    staff.movableLedger->setVisible(lines.movable);
    if (lines.movableY != 0) {
        staff.movableLedger->setY1(lines.movableY);
        staff.movableLedger->setY2(lines.movableY);
    }
}

void ClearStaff(const StaffControls& staff)
{
    for (QWidget* picture : {staff.noteStemDown, staff.noteStemUp, staff.flat, staff.sharp})
        setTwipsTop(picture, hiddenPlace(staff));
}

} // namespace vonel

// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "progress/staff_places.h"

#include <vector>

namespace vonel {

namespace {

// The lowest "Do" stands on the second ledger line below the bass staff, middle C on the
// ledger line below the treble staff: the two notes every other height is counted from.
constexpr int kLowestDoStep = -4;
constexpr int kMiddleCStep = -2;

} // namespace

StaffPlaces staffPlaces(const NoteTable& table)
{
    StaffPlaces places{};
    const NoteSpelling& lowestDo = table[0];
    const NoteSpelling& middleC = table[kFirstTrebleSpelling];
    // One staff step in the table's units ("Ré" above "Do"); negative, as y grows downwards.
    const int32_t stepHeight = table[3].HeadTop - lowestDo.HeadTop;
    for (int i = 0; i < kSpellingCount; ++i) {
        const NoteSpelling& spelling = table[static_cast<size_t>(i)];
        StaffPlace& place = places[static_cast<size_t>(i)];
        place.treble = i >= kFirstTrebleSpelling;
        place.column = place.treble ? i - kFirstTrebleSpelling : i;
        const NoteSpelling& anchor = place.treble ? middleC : lowestDo;
        const int degree = stepHeight != 0 ? (spelling.HeadTop - anchor.HeadTop) / stepHeight : 0;
        place.step = degree + (place.treble ? kMiddleCStep : kLowestDoStep);
        if (spelling.Name.endsWith(u'#'))
            place.accidental = StaffAccidental::Sharp;
        else if (spelling.Name.endsWith(u'b'))
            place.accidental = StaffAccidental::Flat;
    }
    return places;
}

std::vector<int> ledgerSteps(int step)
{
    std::vector<int> steps;
    for (int s = -2; s >= step; s -= 2)
        steps.push_back(s);
    for (int s = kTopLineStep + 2; s <= step; s += 2)
        steps.push_back(s);
    return steps;
}

} // namespace vonel

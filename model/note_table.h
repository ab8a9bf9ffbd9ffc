// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The 68 spelled notes of the four octaves: names, staff positions, keys and MIDI numbers.

#include <QString>

#include <array>
#include <cstdint>

namespace vonel {

inline constexpr int kSpellingsPerOctave = 17;
inline constexpr int kOctaves = 4;
inline constexpr int kSpellingCount = kSpellingsPerOctave * kOctaves; // 68
inline constexpr int kFirstTrebleSpelling = 34;                        // middle C
inline constexpr int kLowestMidiNote = 36;

struct NoteSpelling {
    QString Name;
    int32_t HeadTop = 0;  // twips, Top of the note-head picture in the staff panel
    int32_t FlatTop = 0;  // twips, Top of the flat picture, or the hidden place
    int32_t SharpTop = 0; // twips, Top of the sharp picture, or the hidden place
    int32_t Key = 0;      // index of the piano key that plays the spelling
    int32_t Weight = 0;   // draw weight of the trainer
    int32_t Score = 0;    // the trainer's score
    int16_t MidiNote = 0;
};

using NoteTable = std::array<NoteSpelling, kSpellingCount>;

// What the note table reads from the staff controls, in twips, as the controls hold it.
struct StaffGeometry {
    float frameHeight = 0;      // Height of the staff panel: the hidden place
    float lowLedgerY = 0;       // Y1 of the second ledger line below the bass staff
    float bassBottomLineY = 0;  // Y1 of the bottom bass line
    float bassFourthLineY = 0;  // Y1 of the bass line just above it
    float middleCLedgerY = 0;   // Y1 of the ledger line below the treble staff
};

// Fills every field but Weight and Score from the staff's geometry.
void BuildNoteTable(NoteTable& table, const StaffGeometry& geometry);

// Name of position p (0..16) within an octave: "Do", "Do#", "Réb", ...
QString spellingName(int position);

// The MIDI note of spelling s (0..67), as the note table holds it; no geometry needed.
int16_t spellingMidiNote(int spelling);

} // namespace vonel

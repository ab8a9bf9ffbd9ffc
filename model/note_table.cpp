// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/note_table.h"

#include "model/rounding.h"

namespace vonel {

namespace {

enum class Accidental { None, Sharp, Flat };

// One spelling within an octave: staffStep places its head on the staff, semitone picks its key,
// and accidental says which picture, if any, is moved into view.
struct OctavePosition {
    const char16_t* name;
    int staffStep; // note-name letters from "Do" (0) to "Si" (6)
    int semitone;  // keys from the octave's "Do" (0) to its "Si" (11)
    Accidental accidental;
};

// Seventeen spellings: the seven naturals, and each of the five black keys spelled both as a sharp
// and as a flat (Do# and Réb share semitone 1). The position p plus 17 × octave is the note-table
// index.
constexpr std::array<OctavePosition, kSpellingsPerOctave> kOctave{{
    {u"Do", 0, 0, Accidental::None},
    {u"Do#", 0, 1, Accidental::Sharp},
    {u"R\u00e9b", 1, 1, Accidental::Flat},
    {u"R\u00e9", 1, 2, Accidental::None},
    {u"R\u00e9#", 1, 3, Accidental::Sharp},
    {u"Mib", 2, 3, Accidental::Flat},
    {u"Mi", 2, 4, Accidental::None},
    {u"Fa", 3, 5, Accidental::None},
    {u"Fa#", 3, 6, Accidental::Sharp},
    {u"Solb", 4, 6, Accidental::Flat},
    {u"Sol", 4, 7, Accidental::None},
    {u"Sol#", 4, 8, Accidental::Sharp},
    {u"Lab", 5, 8, Accidental::Flat},
    {u"La", 5, 9, Accidental::None},
    {u"La#", 5, 10, Accidental::Sharp},
    {u"Sib", 6, 10, Accidental::Flat},
    {u"Si", 6, 11, Accidental::None},
}};

struct OctaveBases {
    int32_t head;
    int32_t flat;
    int32_t sharp;
};

// Octaves 0 and 1 take the bass staff's bases and 2 and 3 the treble's; each base is the y of
// degree 0, to which BuildNoteTable adds degree × halfStep.
OctaveBases basesFor(int octave, const StaffGeometry& g)
{
    if (octave < 2) { // bass staff
        return {roundToInt32(g.lowLedgerY - 60.0f), roundToInt32(g.lowLedgerY - 250.0f),
                roundToInt32(g.lowLedgerY - 190.0f)};
    }
    // The treble accidentals are measured from the bass ledger line too; only the
    // treble head base comes from the middle-C ledger line.
    return {roundToInt32(g.middleCLedgerY + 410.0f), roundToInt32(g.lowLedgerY - 480.0f),
            roundToInt32(g.lowLedgerY - 430.0f)};
}

} // namespace

QString spellingName(int position)
{
    // at() throws std::out_of_range for a position outside 0..16.
    return QString::fromUtf16(kOctave.at(static_cast<size_t>(position)).name);
}

int16_t spellingMidiNote(int spelling)
{
    // Spelling 35 is octave 2, position 1 (Do#, semitone 1), giving 36 + 24 + 1 = 61.
    const int octave = spelling / kSpellingsPerOctave;
    const int semitone = kOctave.at(static_cast<size_t>(spelling % kSpellingsPerOctave)).semitone;
    return static_cast<int16_t>(kLowestMidiNote + 12 * octave + semitone);
}

void BuildNoteTable(NoteTable& table, const StaffGeometry& g)
{
    // Every picture starts at the hidden place, and only the accidental a position carries is
    // moved, so a natural keeps both accidentals hidden and a sharp keeps its flat hidden.
    const int32_t hidden = roundToInt32(g.frameHeight);
    for (NoteSpelling& spelling : table) {
        spelling.HeadTop = hidden;
        spelling.FlatTop = hidden;
        spelling.SharpTop = hidden;
    }

    // Negative: a higher note stands higher on the screen, at a smaller y.
    const int32_t halfStep = roundToInt32((g.bassFourthLineY - g.bassBottomLineY) / 2.0f);

    for (int octave = 0; octave < kOctaves; ++octave) {
        const OctaveBases bases = basesFor(octave, g);
        for (int p = 0; p < kSpellingsPerOctave; ++p) {
            const OctavePosition& position = kOctave[static_cast<size_t>(p)];
            NoteSpelling& spelling = table[static_cast<size_t>(kSpellingsPerOctave * octave + p)];
            spelling.Name = QString::fromUtf16(position.name);
            spelling.Key = 12 * octave + position.semitone;
            spelling.MidiNote = static_cast<int16_t>(kLowestMidiNote + 12 * octave + position.semitone);
            // Degree counts staff steps from the lowest Do across octaves: Mi in octave 1 is 7 + 2
            // = 9, so its head lies 9 half-steps from its staff's base.
            const int32_t degree = 7 * octave + position.staffStep;
            spelling.HeadTop = bases.head + degree * halfStep;
            if (position.accidental == Accidental::Flat)
                spelling.FlatTop = bases.flat + degree * halfStep;
            else if (position.accidental == Accidental::Sharp)
                spelling.SharpTop = bases.sharp + degree * halfStep;
        }
    }
}

} // namespace vonel

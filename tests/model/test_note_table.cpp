// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The 68 spellings built from the staff's geometry: names, positions, keys, MIDI numbers.

#include "model/note_table.h"
#include "support/laid_out_geometry.h"

#include <QtTest>

using namespace vonel;

namespace {

const StaffGeometry kLaidOut = testing::laidOutStaff();

// Tests that move one line of the staff pass an altered copy. The others use the laid-out staff,
// built once.
NoteTable built(const StaffGeometry& geometry = kLaidOut)
{
    NoteTable table{};
    BuildNoteTable(table, geometry);
    return table;
}

} // namespace

class TestNoteTable : public QObject {
    Q_OBJECT
private slots:
    void positionsPerOctave_data();
    void positionsPerOctave();
    void namesKeysAndMidiNotes();
    void enharmonicsShareKeyNotStaffPlace();
    void weightAndScoreStayZero();
    void positionsFollowTheLowLedgerLine();
    void halfStepFollowsTheBassLines();
    void hiddenPlaceFollowsTheFrame();
};

// One data row per position 0 to 16 within an octave. The table index is 17 × octave + position. h
// (2415) is the top an accidental takes when the spelling does not show it, and
// hiddenPlaceFollowsTheFrame ties that value to the frame height. Heads step 60 per staff place. A
// sharp shares its head with the natural below it, and a flat with the natural it names. Heads
// jump from 1680 to 650 between octaves 1 and 2.
void TestNoteTable::positionsPerOctave_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QList<int>>("headTops");     // octaves 0..3
    QTest::addColumn<QString>("accidental");      // "", "flat", "sharp"
    QTest::addColumn<QList<int>>("accidentalTops");

    const int h = 2415;
    struct Row {
        const char* name;
        QList<int> heads;
        const char* accidental;
        QList<int> accidentals;
    };
    const QList<Row> rows{
        {"Do", {2100, 1680, 650, 230}, "", {h, h, h, h}},
        {"Do#", {2100, 1680, 650, 230}, "sharp", {1970, 1550, 890, 470}},
        {"Réb", {2040, 1620, 590, 170}, "flat", {1850, 1430, 780, 360}},
        {"Ré", {2040, 1620, 590, 170}, "", {h, h, h, h}},
        {"Ré#", {2040, 1620, 590, 170}, "sharp", {1910, 1490, 830, 410}},
        {"Mib", {1980, 1560, 530, 110}, "flat", {1790, 1370, 720, 300}},
        {"Mi", {1980, 1560, 530, 110}, "", {h, h, h, h}},
        {"Fa", {1920, 1500, 470, 50}, "", {h, h, h, h}},
        {"Fa#", {1920, 1500, 470, 50}, "sharp", {1790, 1370, 710, 290}},
        {"Solb", {1860, 1440, 410, -10}, "flat", {1670, 1250, 600, 180}},
        {"Sol", {1860, 1440, 410, -10}, "", {h, h, h, h}},
        {"Sol#", {1860, 1440, 410, -10}, "sharp", {1730, 1310, 650, 230}},
        {"Lab", {1800, 1380, 350, -70}, "flat", {1610, 1190, 540, 120}},
        {"La", {1800, 1380, 350, -70}, "", {h, h, h, h}},
        {"La#", {1800, 1380, 350, -70}, "sharp", {1670, 1250, 590, 170}},
        {"Sib", {1740, 1320, 290, -130}, "flat", {1550, 1130, 480, 60}},
        {"Si", {1740, 1320, 290, -130}, "", {h, h, h, h}},
    };
    // The row index is the position, and the spelling's name doubles as the data tag.
    for (int p = 0; p < rows.size(); ++p) {
        const Row& r = rows[p];
        QTest::addRow("%s", r.name) << p << QString::fromUtf8(r.name) << r.heads << QString::fromLatin1(r.accidental)
                                    << r.accidentals;
    }
}

void TestNoteTable::positionsPerOctave()
{
    QFETCH(int, position);
    QFETCH(QString, name);
    QFETCH(QList<int>, headTops);
    QFETCH(QString, accidental);
    QFETCH(QList<int>, accidentalTops);

    // Each position is checked in all four octaves. The accidental a spelling does not use must
    // stay at the hidden 2415.
    const NoteTable table = built();
    for (int octave = 0; octave < 4; ++octave) {
        const NoteSpelling& s = table[static_cast<size_t>(17 * octave + position)];
        QCOMPARE(s.Name, name);
        QCOMPARE(s.HeadTop, headTops[octave]);
        const int flat = accidental == QLatin1String("flat") ? accidentalTops[octave] : 2415;
        const int sharp = accidental == QLatin1String("sharp") ? accidentalTops[octave] : 2415;
        QCOMPARE(s.FlatTop, flat);
        QCOMPARE(s.SharpTop, sharp);
    }
}

void TestNoteTable::namesKeysAndMidiNotes()
{
    const NoteTable table = built();
    // Boundary spellings: lowest, the last bass one, middle C, the highest.
    QCOMPARE(table[0].Key, 0);
    QCOMPARE(table[0].MidiNote, int16_t{36});
    QCOMPARE(table[33].Name, QStringLiteral("Si"));
    QCOMPARE(table[33].HeadTop, 1320);
    QCOMPARE(table[33].Key, 23);
    QCOMPARE(table[33].MidiNote, int16_t{59});
    QCOMPARE(table[34].Name, QStringLiteral("Do"));
    QCOMPARE(table[34].HeadTop, 650);
    QCOMPARE(table[34].Key, 24);
    QCOMPARE(table[34].MidiNote, int16_t{60});
    QCOMPARE(table[67].HeadTop, -130);
    QCOMPARE(table[67].Key, 47);
    QCOMPARE(table[67].MidiNote, int16_t{83});
    for (const NoteSpelling& s : table)
        QCOMPARE(int(s.MidiNote), 36 + s.Key);
    // "é" is one character: the draw counts them.
    QCOMPARE(table[3].Name.size(), 2);
    // "Réb" has three characters, so the draw sees it as one longer than "Ré".
    QCOMPARE(table[2].Name.size(), 3);
}

void TestNoteTable::enharmonicsShareKeyNotStaffPlace()
{
    const NoteTable table = built();
    // Do# and Réb are the same key and MIDI note, but Réb sits one place (60) higher on the staff.
    QCOMPARE(table[1].Key, table[2].Key);
    QCOMPARE(table[1].MidiNote, int16_t{37});
    QCOMPARE(table[2].MidiNote, int16_t{37});
    QCOMPARE(table[1].HeadTop, 2100);
    QCOMPARE(table[2].HeadTop, 2040);
    // "Si" and the next "Do" are one staff step apart.
    QCOMPARE(table[16].HeadTop - table[17].HeadTop, 60);
    QCOMPARE(table[50].HeadTop - table[51].HeadTop, 60);
    // No spelling shows both a flat and a sharp: at least one of the two tops stays hidden.
    for (const NoteSpelling& s : table)
        QVERIFY2(s.FlatTop == 2415 || s.SharpTop == 2415, qPrintable(s.Name));
}

void TestNoteTable::weightAndScoreStayZero()
{
    // Building the table never sets weight or score.
    const NoteTable table = built();
    for (const NoteSpelling& s : table) {
        QCOMPARE(s.Weight, 0);
        QCOMPARE(s.Score, 0);
    }
}

void TestNoteTable::positionsFollowTheLowLedgerLine()
{
    StaffGeometry lower = kLaidOut;
    lower.lowLedgerY += 120;
    const NoteTable base = built();
    const NoteTable moved = built(lower);
    // Only accidentals that are shown are compared. A hidden top follows the frame height, not the
    // ledger line.
    for (size_t i = 0; i < moved.size(); ++i) {
        const int headShift = i < 34 ? 120 : 0; // treble heads hang on the middle-C line
        QCOMPARE(moved[i].HeadTop, base[i].HeadTop + headShift);
        if (base[i].FlatTop != 2415)
            QCOMPARE(moved[i].FlatTop, base[i].FlatTop + 120);
        if (base[i].SharpTop != 2415)
            QCOMPARE(moved[i].SharpTop, base[i].SharpTop + 120);
    }
}

void TestNoteTable::halfStepFollowsTheBassLines()
{
    StaffGeometry wide = kLaidOut;
    // Laid out, the half step is -60. With the laid-out step, index 34 sits at 1490 - 14 × 60 =
    // 650, which is the laid-out middle C.
    wide.bassFourthLineY = 1920 - 240; // h becomes -120
    const NoteTable table = built(wide);
    // The lowest Do stays at 2100, and each place above it now rises by 120. Ré (index 3) is one
    // place up and Si (index 16) is six.
    QCOMPARE(table[0].HeadTop, 2100);
    QCOMPARE(table[3].HeadTop, 2100 - 120);
    QCOMPARE(table[16].HeadTop, 2100 - 6 * 120);
    QCOMPARE(table[34].HeadTop, 1490 - 14 * 120);
}

void TestNoteTable::hiddenPlaceFollowsTheFrame()
{
    StaffGeometry taller = kLaidOut;
    // Do has no accidental, so both of its tops are hidden. Réb hides its sharp. All three
    // therefore take the rounded frame height, 2500.
    taller.frameHeight = 2500.5f; // a real height rounds half to even
    const NoteTable table = built(taller);
    QCOMPARE(table[0].FlatTop, 2500);
    QCOMPARE(table[0].SharpTop, 2500);
    QCOMPARE(table[2].SharpTop, 2500);
}

QTEST_APPLESS_MAIN(TestNoteTable)
#include "test_note_table.moc"

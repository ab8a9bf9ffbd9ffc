// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The voice's exact messages, recorded from a fake output.

#include "sound/midi_voice.h"

#include <QTest>

#include <vector>

using namespace vonel;

namespace {

// Records every call as a number: the packed message, or one of two markers.
class RecordingMidiOutput final : public MidiOutput {
public:
    // Both markers are negative, and a packed message arrives as a uint32_t that widens to a
    // non-negative qint64, so a marker can never be mistaken for a message.
    static constexpr qint64 kOpen = -1;
    static constexpr qint64 kClose = -2;

    void open() override { calls.push_back(kOpen); }
    void sendShortMessage(uint32_t packed) override { calls.push_back(packed); }
    void close() override { calls.push_back(kClose); }

    // Calls in the order they arrived. The tests compare whole prefixes and suffixes of this list.
    std::vector<qint64> calls;
};

} // namespace

class TestMidiVoice : public QObject {
    Q_OBJECT

private slots:
    // Packed messages put the status byte lowest, then the first and second data bytes. For
    // example, 0x7F07B0 is control change B0 on channel 1, controller 7, value 127. Opening closes
    // first and then gives both channels the same setup, except that pan goes to opposite ends: 0
    // on channel 1 and 127 on channel 2.
    void openClosesOpensThenSetsBothChannelsUp()
    {
        RecordingMidiOutput output;
        MidiVoice voice(output);
        voice.OpenMidiVoice();

        const std::vector<qint64> expected = {
            RecordingMidiOutput::kClose, RecordingMidiOutput::kOpen,
            0xC0,     // program 0, channel 1
            0x7F07B0, // volume 127, channel 1
            0x20B0,   // bank select LSB 0, channel 1
            0x0AB0,   // pan 0, channel 1
            0xC1,     // program 0, channel 2
            0x7F07B1, // volume 127, channel 2
            0x20B1,   // bank select LSB 0, channel 2
            0x7F0AB1, // pan 127, channel 2
        };
        QCOMPARE(output.calls, expected);
        // No note has been played yet, so both remembered notes start at zero.
        QCOMPARE(voice.LastLowNote(), int16_t{0});
        QCOMPARE(voice.LastHighNote(), int16_t{0});
    }

    // Each note sends a note-off for channel 1's last note, then a note-off for channel 2's last
    // note, then a note-on at velocity 127. Notes below 60 go to channel 1 and notes from 60 up go
    // to channel 2. In the row 72, 48, the 48 sends 0x0080 (low still 0), then 0x4881 (the earlier
    // 72), then 0x7F3090. The 72 stays remembered afterwards, so the row 72, 48, 50 silences it
    // again.
    void playNote_data()
    {
        QTest::addColumn<QList<int>>("notes");
        QTest::addColumn<QList<qint64>>("lastThreeMessages");
        QTest::addColumn<int>("lastLowNote");
        QTest::addColumn<int>("lastHighNote");

        QTest::newRow("59 starts on channel 1")
            << QList<int>{59} << QList<qint64>{0x0080, 0x0081, 0x7F3B90} << 59 << 0;
        QTest::newRow("60 starts on channel 2")
            << QList<int>{60} << QList<qint64>{0x0080, 0x0081, 0x7F3C91} << 0 << 60;
        QTest::newRow("same bass note twice restarts it")
            << QList<int>{48, 48} << QList<qint64>{0x3080, 0x0081, 0x7F3090} << 48 << 0;
        QTest::newRow("same treble note twice restarts it")
            << QList<int>{72, 72} << QList<qint64>{0x0080, 0x4881, 0x7F4891} << 0 << 72;
        QTest::newRow("treble then bass silences the treble")
            << QList<int>{72, 48} << QList<qint64>{0x0080, 0x4881, 0x7F3090} << 48 << 72;
        QTest::newRow("bass then treble silences the bass")
            << QList<int>{36, 83} << QList<qint64>{0x2480, 0x0081, 0x7F5391} << 36 << 83;
        QTest::newRow("old treble note is silenced again")
            << QList<int>{72, 48, 50} << QList<qint64>{0x3080, 0x4881, 0x7F3290} << 50 << 72;
    }

    void playNote()
    {
        QFETCH(QList<int>, notes);
        QFETCH(QList<qint64>, lastThreeMessages);
        QFETCH(int, lastLowNote);
        QFETCH(int, lastHighNote);

        RecordingMidiOutput output;
        MidiVoice voice(output);
        voice.OpenMidiVoice();
        // Counting from here leaves the open sequence out of the per-note message count.
        const size_t afterOpen = output.calls.size();
        for (int note : notes)
            voice.PlayNote(static_cast<int16_t>(note));

        // Exactly three messages for every note, nothing else.
        QCOMPARE(output.calls.size() - afterOpen, 3 * static_cast<size_t>(notes.size()));
        // Every row plays at least one note, so there are always at least three messages to take
        // from the end.
        const QList<qint64> lastThree(output.calls.end() - 3, output.calls.end());
        QCOMPARE(lastThree, lastThreeMessages);
        QCOMPARE(voice.LastLowNote(), int16_t(lastLowNote));
        QCOMPARE(voice.LastHighNote(), int16_t(lastHighNote));
    }

    // Closing sends only the close call, with no note-off. The last treble note, 64, stays
    // remembered.
    void closeSendsNoNoteOff()
    {
        RecordingMidiOutput output;
        MidiVoice voice(output);
        voice.OpenMidiVoice();
        voice.PlayNote(64);
        const size_t beforeClose = output.calls.size();
        voice.CloseMidiVoice();

        QCOMPARE(output.calls.size(), beforeClose + 1);
        QCOMPARE(output.calls.back(), RecordingMidiOutput::kClose);
        QCOMPARE(voice.LastHighNote(), int16_t{64});
    }
};

// The voice needs no widgets, so a core application is enough.
QTEST_GUILESS_MAIN(TestMidiVoice)
#include "test_midi_voice.moc"

// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Reading packed short messages into channel voice messages.

#include "sound/short_message.h"

#include <QTest>

using namespace vonel;

// The enum must be registered as a metatype before it can be a QTest data column.
Q_DECLARE_METATYPE(ChannelMessageKind)

class TestShortMessage : public QObject {
    Q_OBJECT

private slots:
    // The channel is the status byte's low nibble, counted from 0, so 0x9F gives 15. For the
    // two-data-byte kinds, number is the first data byte and value is the second.
    void decodesChannelVoiceMessages_data()
    {
        QTest::addColumn<quint32>("packed");
        QTest::addColumn<ChannelMessageKind>("kind");
        QTest::addColumn<int>("channel");
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("value");

        using K = ChannelMessageKind;
        QTest::newRow("note off") << 0x403C80u << K::NoteOff << 0 << 60 << 64;
        QTest::newRow("note on") << 0x7F3B90u << K::NoteOn << 0 << 59 << 127;
        // A note-on with velocity 0 is kept as NoteOn and is not turned into NoteOff.
        QTest::newRow("note on, velocity 0") << 0x003C91u << K::NoteOn << 1 << 60 << 0;
        QTest::newRow("poly pressure") << 0x2A3CA2u << K::PolyPressure << 2 << 60 << 42;
        QTest::newRow("control change") << 0x7F07B0u << K::ControlChange << 0 << 7 << 127;
        QTest::newRow("pan") << 0x000AB0u << K::ControlChange << 0 << 10 << 0;
        QTest::newRow("program change") << 0x0000C1u << K::ProgramChange << 1 << 0 << 0;
        QTest::newRow("program change 127") << 0x007FC3u << K::ProgramChange << 3 << 127 << 0;
        // A program change reads only one data byte. The 0xFF in the second place is not checked
        // and does not make the message invalid.
        QTest::newRow("one-byte message ignores second byte")
            << 0xFF05C0u << K::ProgramChange << 0 << 5 << 0;
        // Channel pressure's single data byte goes into value, not number.
        QTest::newRow("channel pressure") << 0x0064D5u << K::ChannelPressure << 5 << 0 << 100;
        // Pitch bend joins the two 7-bit bytes as MSB * 128 + LSB. With MSB 0x40 that gives 64 *
        // 128 = 8192, and with both bytes 0x7F it gives 127 * 128 + 127 = 16383.
        QTest::newRow("pitch bend centre") << 0x4000E0u << K::PitchBend << 0 << 0 << 8192;
        QTest::newRow("pitch bend lowest") << 0x0000E6u << K::PitchBend << 6 << 0 << 0;
        QTest::newRow("pitch bend highest") << 0x7F7FE7u << K::PitchBend << 7 << 0 << 16383;
        QTest::newRow("pitch bend LSB first") << 0x0001E0u << K::PitchBend << 0 << 0 << 1;
        QTest::newRow("channel 16") << 0x7F3C9Fu << K::NoteOn << 15 << 60 << 127;
        QTest::newRow("top byte ignored") << 0xAB7F3C90u << K::NoteOn << 0 << 60 << 127;
    }

    void decodesChannelVoiceMessages()
    {
        QFETCH(quint32, packed);
        QFETCH(ChannelMessageKind, kind);
        QFETCH(int, channel);
        QFETCH(int, number);
        QFETCH(int, value);

        const std::optional<ChannelMessage> message = decodeShortMessage(packed);
        QVERIFY(message.has_value());
        // The extra parentheses keep the braced initializer's commas from splitting the macro's
        // argument.
        QVERIFY(*message == (ChannelMessage{kind, channel, number, value}));
    }

    // A message is rejected when the status byte lacks its top bit, when it is a system message
    // from 0xF0 up, or when any data byte that the kind uses is above 127.
    void rejectsWhatIsNotAChannelVoiceMessage_data()
    {
        QTest::addColumn<quint32>("packed");

        QTest::newRow("zero") << 0x0u;
        QTest::newRow("data byte in status place") << 0x7F3C40u;
        QTest::newRow("system exclusive start") << 0xF0u;
        QTest::newRow("timing clock") << 0xF8u;
        QTest::newRow("system reset") << 0xFFu;
        QTest::newRow("key above 127") << 0x7F8090u;
        QTest::newRow("velocity above 127") << 0x803C90u;
        QTest::newRow("controller value above 127") << 0x800AB0u;
        QTest::newRow("program above 127") << 0x80C0u;
        QTest::newRow("pitch bend MSB above 127") << 0x8000E0u;
        // With the top byte ignored, this is a note-off whose key and velocity are both 0xFF, so
        // the data bytes reject it.
        QTest::newRow("negative note packed") << 0xFFFFFF80u;
    }

    void rejectsWhatIsNotAChannelVoiceMessage()
    {
        QFETCH(quint32, packed);
        QVERIFY(!decodeShortMessage(packed).has_value());
    }
};

QTEST_GUILESS_MAIN(TestShortMessage)
#include "test_short_message.moc"

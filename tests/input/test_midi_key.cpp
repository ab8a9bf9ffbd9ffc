// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Which MIDI messages press a key of the drawn keyboard, and which key.

#include "input/midi_key.h"

#include <QTest>

using namespace vonel;

class TestMidiKey : public QObject {
    Q_OBJECT

private slots:
    void keyPressedBy_data()
    {
        QTest::addColumn<QByteArray>("message");
        // Keys run from MIDI note 36 as key 0 to note 83 as key 47, so key = note − 36; middle C,
        // note 60, is key 24.
        QTest::addColumn<int>("key"); // -1: no key

        auto bytes = [](std::initializer_list<int> b) {
            QByteArray a;
            for (int v : b)
                a.append(char(v));
            return a;
        };
        QTest::newRow("middle C") << bytes({0x90, 60, 100}) << 24;
        QTest::newRow("lowest key, softest") << bytes({0x90, 36, 1}) << 0;
        QTest::newRow("highest key, loudest") << bytes({0x90, 83, 127}) << 47;
        // The channel, in the low half of the status byte, does not matter: 0x9F and 0x99 are
        // still Note On.
        QTest::newRow("channel 16") << bytes({0x9F, 64, 80}) << 28;
        QTest::newRow("channel 10") << bytes({0x99, 61, 80}) << 25;
        QTest::newRow("below the keyboard") << bytes({0x90, 35, 100}) << -1;
        QTest::newRow("above the keyboard") << bytes({0x90, 84, 100}) << -1;
        QTest::newRow("lowest MIDI note") << bytes({0x90, 0, 100}) << -1;
        // A Note On with velocity 0 counts as a release and presses nothing.
        QTest::newRow("velocity 0 is a Note Off") << bytes({0x90, 60, 0}) << -1;
        QTest::newRow("Note Off") << bytes({0x80, 60, 64}) << -1;
        QTest::newRow("Note Off, channel 16") << bytes({0x8F, 60, 0}) << -1;
        QTest::newRow("polyphonic aftertouch") << bytes({0xA0, 60, 50}) << -1;
        QTest::newRow("sustain pedal") << bytes({0xB0, 64, 127}) << -1;
        QTest::newRow("program change") << bytes({0xC0, 5}) << -1;
        QTest::newRow("channel aftertouch") << bytes({0xD0, 60}) << -1;
        QTest::newRow("pitch bend") << bytes({0xE0, 0, 0x48}) << -1;
        QTest::newRow("system exclusive") << bytes({0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7}) << -1;
        // Bytes inside a system exclusive message are not read as a Note On.
        QTest::newRow("system exclusive holding a Note On")
            << bytes({0xF0, 0x90, 60, 100, 0xF7}) << -1;
        QTest::newRow("clock") << bytes({0xF8}) << -1;
        QTest::newRow("start") << bytes({0xFA}) << -1;
        QTest::newRow("active sensing") << bytes({0xFE}) << -1;
        QTest::newRow("reset") << bytes({0xFF}) << -1;
        QTest::newRow("empty") << QByteArray() << -1;
        QTest::newRow("Note On cut short") << bytes({0x90, 60}) << -1;
        // Only a message of exactly three bytes is taken as a Note On.
        QTest::newRow("Note On with a byte too many") << bytes({0x90, 60, 100, 0}) << -1;
        // Data bytes must be below 0x80; a status byte in the note or velocity place gives no key.
        QTest::newRow("status byte as note") << bytes({0x90, 0xBC, 100}) << -1;
        QTest::newRow("status byte as velocity") << bytes({0x90, 60, 0x80}) << -1;
        // Without its own status byte a message is not taken as a Note On.
        QTest::newRow("running status (no status byte)") << bytes({60, 100}) << -1;
    }

    void keyPressedBy()
    {
        QFETCH(QByteArray, message);
        QFETCH(int, key);
        // The byte array is passed as raw unsigned bytes with its size, the form the function
        // takes.
        const std::optional<int32_t> pressed =
            vonel::keyPressedBy(reinterpret_cast<const uint8_t*>(message.constData()), std::size_t(message.size()));
        QCOMPARE(pressed.value_or(-1), key);
    }

    // A null pointer presses nothing, even when a non-zero length is given.
    void nullMessagePressesNothing() { QVERIFY(!vonel::keyPressedBy(nullptr, 3)); }
};

QTEST_APPLESS_MAIN(TestMidiKey)
#include "test_midi_key.moc"

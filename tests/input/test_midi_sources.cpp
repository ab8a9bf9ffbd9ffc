// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The MIDI system the input takes, and the sources it listens to.

#include "input/midi_sources.h"

#include <QTest>

using namespace vonel;

namespace {
// -1: none; otherwise the MidiApi.
int asInt(std::optional<MidiApi> api) { return api ? int(*api) : -1; }
} // namespace

class TestMidiSources : public QObject {
    Q_OBJECT

private slots:
    // Each row gives a setting, whether each system is available, the expected choice, and whether
    // each probe must have run.
    void chooseMidiApi_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<bool>("alsaOpens");
        QTest::addColumn<bool>("jackRuns");
        QTest::addColumn<int>("chosen");
        QTest::addColumn<bool>("alsaProbed");
        QTest::addColumn<bool>("jackProbed");

        const int alsa = int(MidiApi::Alsa);
        const int jack = int(MidiApi::Jack);
        // With no setting, ALSA is tried first and JACK only when ALSA fails.
        QTest::newRow("unset, both there: ALSA, JACK not even tried") << "" << true << true << alsa << true << false;
        QTest::newRow("unset, ALSA only") << "" << true << false << alsa << true << false;
        QTest::newRow("unset, JACK only") << "" << false << true << jack << true << true;
        QTest::newRow("unset, neither") << "" << false << false << -1 << true << true;
        QTest::newRow("alsa, both there") << "alsa" << true << true << alsa << true << false;
        // A setting naming one system probes only that system and never falls back to the other.
        QTest::newRow("alsa, no sequencer: no JACK either") << "alsa" << false << true << -1 << true << false;
        QTest::newRow("jack, both there: ALSA left alone") << "jack" << true << true << jack << false << true;
        QTest::newRow("jack, no server") << "jack" << true << false << -1 << false << true;
        // The setting is matched regardless of case.
        QTest::newRow("JACK in capitals") << "JACK" << true << true << jack << false << true;
        // "none" chooses nothing and probes neither system.
        QTest::newRow("none, both there") << "none" << true << true << -1 << false << false;
        // An unknown value behaves like no setting: ALSA first, then JACK.
        QTest::newRow("unknown value counts as unset") << "pipewire" << false << true << jack << true << true;
    }

    void chooseMidiApi()
    {
        QFETCH(QString, setting);
        QFETCH(bool, alsaOpens);
        QFETCH(bool, jackRuns);
        QFETCH(int, chosen);
        QFETCH(bool, alsaProbed);
        QFETCH(bool, jackProbed);

        bool alsaTried = false;
        bool jackTried = false;
        const std::string s = setting.toStdString();
        const std::optional<MidiApi> api = vonel::chooseMidiApi(
            s, [&] { alsaTried = true; return alsaOpens; }, [&] { jackTried = true; return jackRuns; });
        QCOMPARE(asInt(api), chosen);
        QCOMPARE(alsaTried, alsaProbed);
        QCOMPARE(jackTried, jackProbed);
    }

    void isKeyboardSource_data()
    {
        QTest::addColumn<QString>("port");
        QTest::addColumn<bool>("keyboard");

        // Names are written as client and port separated by a colon.
        QTest::newRow("ALSA USB keyboard") << "Digital Piano:Digital Piano MIDI 1 20:0" << true;
        QTest::newRow("ALSA Midi Through") << "Midi Through:Midi Through Port-0 14:0" << false;
        // Midi Through is left out in any letter case, and also when it is reached through the a2j
        // bridge.
        QTest::newRow("Midi Through in other case") << "MIDI THROUGH:port 14:0" << false;
        QTest::newRow("JACK hardware port") << "system:midi_capture_1" << true;
        QTest::newRow("JACK bridge of Midi Through")
            << "a2j:Midi Through [14] (capture): Midi Through Port-0" << false;
        QTest::newRow("JACK bridge of a keyboard") << "a2j:Digital Piano [20] (capture): MIDI 1" << true;
        QTest::newRow("JACK software keyboard") << "Test keyboard:keys" << true;
        // The program's own client is left out by the part before the colon, also with a dash and
        // a number after it, but not when it is only part of a longer name or a dash word.
        QTest::newRow("own ALSA port") << "Vonel:Vonel in 128:0" << false;
        QTest::newRow("own JACK client") << "Vonel:out" << false;
        QTest::newRow("own JACK client, renamed") << "Vonel-01:Vonel in" << false;
        QTest::newRow("another program named alike") << "Vonelle:out" << true;
        QTest::newRow("another program with a dash") << "Vonel-synth:out" << true;
        // Only the client part counts; a port called "Vonel" on another client is still a
        // keyboard.
        QTest::newRow("port merely named like us") << "Keys:Vonel" << true;
        // An empty name is never a keyboard source.
        QTest::newRow("empty name") << "" << false;
    }

    void isKeyboardSource()
    {
        QFETCH(QString, port);
        QFETCH(bool, keyboard);
        const std::string name = port.toStdString();
        // "Vonel" is passed as the program's own client name, which the rows above are built
        // around.
        QCOMPARE(vonel::isKeyboardSource(name, "Vonel"), keyboard);
    }
};

QTEST_APPLESS_MAIN(TestMidiSources)
#include "test_midi_sources.moc"

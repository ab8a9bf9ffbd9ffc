// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The JACK client read from behind RtMidi's interface is the input's own: the one whose
// port listens to a keyboard, which the input deactivates before RtMidi closes it.

#include "input/rt_midi_jack_client.h"
#include "input/rt_midi_library.h"
#include "testing/jack_keyboard.h"

#include <QtTest>

#include <jack/jack.h>

using namespace vonel;

class TestRtMidiJackClient : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void clientOwnsTheInputsPort();
    void noClientWithoutAnInput();

private:
    // A JACK server the test starts and stops itself, under a name made unique per process in
    // initTestCase.
    testing::JackServer server_;
    std::optional<RtMidiLibrary> rt_;
};

void TestRtMidiJackClient::initTestCase()
{
    rt_ = RtMidiLibrary::load(RtMidiLibrary::systemFileName());
    QVERIFY(rt_);
    const QString name = QStringLiteral("vonel-test-%1").arg(QCoreApplication::applicationPid());
    if (!server_.start(name)) {
        const QString why = QStringLiteral("no JACK server: ") + server_.error();
        // On a CI run (CI=true) a missing server fails the test case; elsewhere the test case is
        // skipped.
        if (qEnvironmentVariable("CI") == QLatin1String("true"))
            QFAIL(qPrintable(why));
        QSKIP(qPrintable(why));
    }
}

void TestRtMidiJackClient::cleanupTestCase() { server_.stop(); }

void TestRtMidiJackClient::clientOwnsTheInputsPort()
{
    testing::JackKeyboard keyboard("Keyboard owner");
    QVERIFY(keyboard.isOpen());
    // An RtMidi JACK input whose client is named Vonel and whose message queue is capped at 16.
    RtMidiInPtr input = rt_->rtmidi_in_create(RTMIDI_API_UNIX_JACK, "Vonel", 16);
    QVERIFY(input != nullptr && input->ok);
    int found = -1;
    const unsigned int count = rt_->rtmidi_get_port_count(input);
    // Searches the ports for the keyboard's port by name and stops at the first match. found stays
    // -1 if no port matches.
    for (unsigned int i = 0; i < count && found < 0; ++i) {
        char name[256] = {};
        // length goes in as the buffer's size. A negative return from the name call skips that
        // port.
        int length = sizeof name;
        if (rt_->rtmidi_get_port_name(input, i, name, &length) >= 0 && keyboard.portName() == name)
            found = int(i);
    }
    QVERIFY(found >= 0);
    rt_->rtmidi_open_port(input, unsigned(found), "Vonel in");
    QVERIFY(input->ok);

    jack_client_t* client = jackClientOfRtMidiInput(input);
    QVERIFY(client != nullptr);
    // A JACK full port name is client:port, so the opened port is looked up under the client's
    // actual name.
    const std::string port = std::string(jack_get_client_name(client)) + ":Vonel in";
    const jack_port_t* listening = jack_port_by_name(client, port.c_str());
    QVERIFY(listening != nullptr);
    QVERIFY(jack_port_is_mine(client, listening));
    QVERIFY(jack_port_connected_to(listening, keyboard.portName().c_str()));

    // Deactivated, the client lets go of the keyboard; RtMidi then closes it as usual.
    QCOMPARE(jack_deactivate(client), 0);
    QCOMPARE(keyboard.connections(), 0);
    rt_->rtmidi_in_free(input);
}

void TestRtMidiJackClient::noClientWithoutAnInput()
{
    QCOMPARE(jackClientOfRtMidiInput(nullptr), nullptr);
    RtMidiWrapper empty{};
    // A zero-initialised wrapper that RtMidi never created must give nullptr, just as a null
    // pointer does.
    QCOMPARE(jackClientOfRtMidiInput(&empty), nullptr);
}

QTEST_MAIN(TestRtMidiJackClient)
#include "test_rt_midi_jack_client.moc"

// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Plays notes into the running program from a JACK keyboard, for trying it by hand: waits
// until the program listens to the keyboard, then plays each note given for half a second.
//
//     JACK_DEFAULT_SERVER=name vonel_play_keys NOTE...      (MIDI notes: 60 is Do, 64 Mi)

#include "testing/jack_keyboard.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    vonel::testing::JackKeyboard keyboard("Vonel test keyboard");
    if (!keyboard.isOpen()) {
        std::fprintf(stderr, "no JACK server to play on\n");
        return 1;
    }
    if (!keyboard.waitUntilConnected(30000)) {
        std::fprintf(stderr, "nobody listened to %s within 30 s\n", keyboard.portName().c_str());
        return 1;
    }
    for (int i = 1; i < argc; ++i) {
        const int note = QByteArray(argv[i]).toInt();
        keyboard.noteOn(note);
        QThread::msleep(500);
        keyboard.noteOff(note);
        QThread::msleep(100);
    }
    return 0;
}

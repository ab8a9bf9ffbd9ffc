// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The MIDI input from every keyboard connected, through RtMidi on the ALSA sequencer or
// a JACK server.

#include "input/midi_input.h"
#include "input/midi_sources.h"

#include <functional>
#include <memory>
#include <string>

namespace vonel {

struct RtMidiInputConfig {
    std::string library;       // RtMidi's shared library, loaded at start
    std::string apiSetting;    // chooseMidiApi's setting: "", "alsa", "jack" or "none"
    std::string clientName = "Vonel";
    int listEveryMs = 1000;    // how often the sources are listed again
    // How often a MIDI system is looked for while none answers: a failed look costs
    // milliseconds (a JACK client that finds no server), a listing microseconds.
    int lookForSystemEveryMs = 5000;
    int startAtLatestMs = 1000; // the start waits for an idle event loop, this long at most

    // The system's RtMidi, and the choice of the VONEL_MIDI_API environment variable.
    static RtMidiInputConfig system();
};

// Listens to every source the chosen MIDI system lists (see isKeyboardSource), on a
// thread of its own: it lists the sources again every second, opens the new ones, closes
// the ones gone, and opens again a source no longer connected to it (a keyboard switched off
// and on between two listings comes back under its name, unconnected). The thread sleeps in
// between and never wakes the receiver's.
// Loading RtMidi and opening the MIDI system wait, as the sound does (DeferredStart), until
// a moment after the receiver's event loop has first been idle.
class RtMidiInput final : public MidiInput {
public:
    explicit RtMidiInput(RtMidiInputConfig config);
    ~RtMidiInput() override;
    RtMidiInput(const RtMidiInput&) = delete;
    RtMidiInput& operator=(const RtMidiInput&) = delete;

    void start(QObject* receiver, PressKey pressKey) override;
    void stop() override;

    // For measurements: called on RtMidi's thread as each message arrives, before anything
    // else is done with it. Set before start.
    void setArrivalProbe(std::function<void()> probe);

private:
    struct Engine;
    std::unique_ptr<Engine> engine_;
};

// The system's MIDI input; null when VONEL_MIDI_API says "none".
std::unique_ptr<MidiInput> makeSystemMidiInput();

} // namespace vonel

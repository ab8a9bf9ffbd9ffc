// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/rt_midi_jack_client.h"

#include <rtmidi/RtMidi.h>

namespace vonel {

namespace {

// RtMidi keeps its members protected: they are named through classes derived for that
// only, never made. Nothing of RtMidi is called but a virtual function of the object itself,
// so nothing is linked.
struct RtMidiApiOf : RtMidi {
    static MidiApi* of(RtMidi& midi) { return midi.*(&RtMidiApiOf::rtapi_); }
};

struct MidiApiDataOf : MidiApi {
    static void* of(MidiApi& api) { return api.*(&MidiApiDataOf::apiData_); }
};

// RtMidi's JACK side keeps the client first in the data of each of its inputs and outputs
// (test_rt_midi_jack_client checks it on the RtMidi the program is built for).
struct JackMidiDataStart {
    jack_client_t* client;
};

} // namespace

jack_client_t* jackClientOfRtMidiInput(RtMidiInPtr device)
{
    if (device == nullptr || device->ptr == nullptr)
        return nullptr;
    MidiApi* api = RtMidiApiOf::of(*static_cast<RtMidiIn*>(device->ptr));
    if (api == nullptr || api->getCurrentApi() != RtMidi::UNIX_JACK)
        return nullptr;
    void* data = MidiApiDataOf::of(*api);
    return data != nullptr ? static_cast<JackMidiDataStart*>(data)->client : nullptr;
}

} // namespace vonel

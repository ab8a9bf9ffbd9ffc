// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// RtMidi loaded when the MIDI input starts, not when the program does.
//
// RtMidi brings the ALSA and JACK client libraries (and JACK's database library): loaded
// on the input's own thread once the window has settled, they cost the window's start
// nothing; and a system without RtMidi runs the program without MIDI input instead of
// refusing to start it. RtMidi's C interface is the one a run-time load can use.

#include <alsa/asoundlib.h>
#include <jack/jack.h>
#include <rtmidi/rtmidi_c.h>

#include <optional>
#include <string>

namespace vonel {

// Every RtMidi function the program calls.
#define VONEL_RT_MIDI_FUNCTIONS(X)                                                           \
    X(rtmidi_in_create)                                                                      \
    X(rtmidi_in_free)                                                                        \
    X(rtmidi_in_set_callback)                                                                \
    X(rtmidi_in_cancel_callback)                                                             \
    X(rtmidi_in_ignore_types)                                                                \
    X(rtmidi_get_port_count)                                                                 \
    X(rtmidi_get_port_name)                                                                  \
    X(rtmidi_open_port)                                                                      \
    X(rtmidi_close_port)

// Functions of the ALSA and JACK libraries beneath RtMidi: to keep them quiet, to see
// whether a sequencer or a server is there before RtMidi is asked to use it, to list JACK's
// sources, to see whether a source is still connected to the input, and to deactivate an
// input's JACK client before RtMidi closes it (see RtMidiInput). Either library may be
// missing where RtMidi was built without it.
#define VONEL_RT_MIDI_DEPENDENCY_FUNCTIONS(X)                                                \
    X(snd_lib_error_set_handler)                                                             \
    X(snd_seq_open)                                                                          \
    X(snd_seq_close)                                                                         \
    X(snd_seq_query_subscribe_malloc)                                                        \
    X(snd_seq_query_subscribe_free)                                                          \
    X(snd_seq_query_subscribe_set_root)                                                      \
    X(snd_seq_query_subscribe_set_type)                                                      \
    X(snd_seq_query_subscribe_set_index)                                                     \
    X(snd_seq_query_subscribe_get_index)                                                     \
    X(snd_seq_query_subscribe_get_addr)                                                      \
    X(snd_seq_query_port_subscribers)                                                        \
    X(jack_set_error_function)                                                               \
    X(jack_set_info_function)                                                                \
    X(jack_client_open)                                                                      \
    X(jack_client_close)                                                                     \
    X(jack_on_shutdown)                                                                      \
    X(jack_get_ports)                                                                        \
    X(jack_port_by_name)                                                                     \
    X(jack_port_get_all_connections)                                                         \
    X(jack_deactivate)                                                                       \
    X(jack_free)

struct RtMidiLibrary {
#define VONEL_RT_MIDI_POINTER(name) decltype(&::name) name = nullptr;
    VONEL_RT_MIDI_FUNCTIONS(VONEL_RT_MIDI_POINTER)
    VONEL_RT_MIDI_DEPENDENCY_FUNCTIONS(VONEL_RT_MIDI_POINTER)
#undef VONEL_RT_MIDI_POINTER

    // The RtMidi the program was built for (its shared object name, set by the build).
    static std::string systemFileName();

    // Loads the library and finds its functions; nothing when the library or any of its
    // own functions is missing. The library stays loaded for the rest of the process.
    static std::optional<RtMidiLibrary> load(const std::string& fileName);

    bool hasAlsa() const { return snd_seq_open != nullptr && snd_seq_close != nullptr; }
    bool hasJack() const
    {
        return jack_client_open != nullptr && jack_client_close != nullptr && jack_on_shutdown != nullptr &&
               jack_get_ports != nullptr && jack_port_by_name != nullptr &&
               jack_port_get_all_connections != nullptr && jack_deactivate != nullptr && jack_free != nullptr;
    }
    // The sequencer's subscriptions can be read: whether a source is still connected.
    bool hasAlsaSubscriptions() const
    {
        return snd_seq_query_subscribe_malloc != nullptr && snd_seq_query_subscribe_free != nullptr &&
               snd_seq_query_subscribe_set_root != nullptr && snd_seq_query_subscribe_set_type != nullptr &&
               snd_seq_query_subscribe_set_index != nullptr && snd_seq_query_subscribe_get_index != nullptr &&
               snd_seq_query_subscribe_get_addr != nullptr && snd_seq_query_port_subscribers != nullptr;
    }
};

} // namespace vonel

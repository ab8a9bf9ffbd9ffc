// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// PulseAudio's client library, loaded when the sound starts, as FluidSynth is (see
// fluid_synth_library.h): FluidSynth has loaded it already by then, so it costs nothing more.

#include <pulse/pulseaudio.h>

#include <optional>
#include <string>

namespace vonel {

// Every PulseAudio function the program calls.
#define VONEL_PULSE_AUDIO_FUNCTIONS(X)                                                       \
    X(pa_threaded_mainloop_new)                                                              \
    X(pa_threaded_mainloop_free)                                                             \
    X(pa_threaded_mainloop_start)                                                            \
    X(pa_threaded_mainloop_stop)                                                             \
    X(pa_threaded_mainloop_lock)                                                             \
    X(pa_threaded_mainloop_unlock)                                                           \
    X(pa_threaded_mainloop_wait)                                                             \
    X(pa_threaded_mainloop_signal)                                                           \
    X(pa_threaded_mainloop_get_api)                                                          \
    X(pa_context_new)                                                                        \
    X(pa_context_unref)                                                                      \
    X(pa_context_connect)                                                                    \
    X(pa_context_disconnect)                                                                 \
    X(pa_context_get_state)                                                                  \
    X(pa_context_errno)                                                                      \
    X(pa_context_set_state_callback)                                                         \
    X(pa_stream_new)                                                                         \
    X(pa_stream_unref)                                                                       \
    X(pa_stream_connect_playback)                                                            \
    X(pa_stream_disconnect)                                                                  \
    X(pa_stream_get_state)                                                                   \
    X(pa_stream_set_state_callback)                                                          \
    X(pa_stream_set_write_callback)                                                          \
    X(pa_stream_begin_write)                                                                 \
    X(pa_stream_write)                                                                       \
    X(pa_stream_cork)                                                                        \
    X(pa_stream_flush)                                                                       \
    X(pa_stream_get_buffer_attr)                                                             \
    X(pa_stream_set_buffer_attr)                                                             \
    X(pa_operation_unref)                                                                    \
    X(pa_operation_get_state)                                                                \
    X(pa_context_get_server_info)                                                            \
    X(pa_context_get_source_info_by_name)                                                    \
    X(pa_stream_connect_record)                                                              \
    X(pa_stream_set_read_callback)                                                           \
    X(pa_stream_peek)                                                                        \
    X(pa_stream_drop)                                                                        \
    X(pa_strerror)

struct PulseAudioLibrary {
#define VONEL_PULSE_AUDIO_POINTER(name) decltype(&::name) name = nullptr;
    VONEL_PULSE_AUDIO_FUNCTIONS(VONEL_PULSE_AUDIO_POINTER)
#undef VONEL_PULSE_AUDIO_POINTER

    // The library the program was built for (its shared object name, set by the build).
    static std::string systemFileName();

    // Loads the library and finds its functions; nothing when the library or any of its
    // functions is missing. The library stays loaded. Safe to call from any thread.
    static std::optional<PulseAudioLibrary> load(const std::string& fileName);
};

} // namespace vonel

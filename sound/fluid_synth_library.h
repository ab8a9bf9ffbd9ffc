// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// FluidSynth loaded when the sound starts, not when the program does.
//
// The synthesizer's library brings some forty others (audio servers, codecs, GLib...):
// linked to the program, loading them took a sixth of its start-up before the window could
// show. Loaded here, on the sound's own thread, they cost the window nothing; and a system
// without FluidSynth runs the program silently instead of refusing to start it.

#include <alsa/asoundlib.h>
#include <fluidsynth.h>
#include <glib.h>

#include <optional>
#include <string>

namespace vonel {

// Every FluidSynth function the program calls.
#define VONEL_FLUID_SYNTH_FUNCTIONS(X)                                                       \
    X(fluid_set_log_function)                                                                \
    X(new_fluid_settings)                                                                    \
    X(delete_fluid_settings)                                                                 \
    X(fluid_settings_setnum)                                                                 \
    X(fluid_settings_setint)                                                                 \
    X(fluid_settings_setstr)                                                                 \
    X(fluid_settings_getnum)                                                                 \
    X(fluid_settings_getint)                                                                 \
    X(fluid_settings_get_type)                                                               \
    X(new_fluid_synth)                                                                       \
    X(delete_fluid_synth)                                                                    \
    X(fluid_synth_sfload)                                                                    \
    X(new_fluid_audio_driver)                                                                \
    X(delete_fluid_audio_driver)                                                             \
    X(fluid_synth_noteon)                                                                    \
    X(fluid_synth_noteoff)                                                                   \
    X(fluid_synth_key_pressure)                                                              \
    X(fluid_synth_cc)                                                                        \
    X(fluid_synth_get_cc)                                                                    \
    X(fluid_synth_program_change)                                                            \
    X(fluid_synth_channel_pressure)                                                          \
    X(fluid_synth_pitch_bend)                                                                \
    X(fluid_synth_set_gen)                                                                   \
    X(fluid_synth_write_float)

// Functions of the libraries beneath FluidSynth, found among its dependencies; either may
// be missing where FluidSynth was built without them.
#define VONEL_FLUID_SYNTH_DEPENDENCY_FUNCTIONS(X)                                            \
    X(snd_lib_error_set_handler)                                                             \
    X(g_log_set_handler)

struct FluidSynthLibrary {
#define VONEL_FLUID_SYNTH_POINTER(name) decltype(&::name) name = nullptr;
    VONEL_FLUID_SYNTH_FUNCTIONS(VONEL_FLUID_SYNTH_POINTER)
    VONEL_FLUID_SYNTH_DEPENDENCY_FUNCTIONS(VONEL_FLUID_SYNTH_POINTER)
#undef VONEL_FLUID_SYNTH_POINTER

    // The FluidSynth the program was built for (its shared object name, set by the build).
    static std::string systemFileName();

    // Loads the library and finds its functions; nothing when the library or any of its
    // functions is missing. The library stays loaded for the rest of the process. Safe to
    // call from any thread.
    static std::optional<FluidSynthLibrary> load(const std::string& fileName);
};

} // namespace vonel

// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// aubio's pitch and onset detectors and its FFT, loaded only when the microphone starts listening.
//
// aubio brings the audio codecs it reads files with; linked to the program they would load
// at every start, for a feature that is off at first. Loaded here, they cost nothing until
// listening is turned on, and a system without aubio simply cannot listen.

#include <aubio/aubio.h>

#include <optional>
#include <string>

namespace vonel {

// Every aubio function the program calls.
#define VONEL_AUBIO_FUNCTIONS(X)                                                              \
    X(new_fvec)                                                                              \
    X(del_fvec)                                                                              \
    X(new_aubio_pitch)                                                                       \
    X(del_aubio_pitch)                                                                       \
    X(aubio_pitch_do)                                                                        \
    X(aubio_pitch_set_unit)                                                                  \
    X(aubio_pitch_set_silence)                                                               \
    X(aubio_pitch_set_tolerance)                                                             \
    X(aubio_pitch_get_confidence)                                                            \
    X(new_aubio_onset)                                                                       \
    X(del_aubio_onset)                                                                       \
    X(aubio_onset_do)                                                                        \
    X(aubio_onset_get_last)                                                                  \
    X(aubio_onset_set_threshold)                                                             \
    X(aubio_onset_set_silence)                                                               \
    X(aubio_onset_set_minioi_ms)                                                             \
    X(new_aubio_fft)                                                                         \
    X(del_aubio_fft)                                                                         \
    X(aubio_fft_do)                                                                          \
    X(new_cvec)                                                                              \
    X(del_cvec)

struct AubioLibrary {
#define VONEL_AUBIO_POINTER(name) decltype(&::name) name = nullptr;
    VONEL_AUBIO_FUNCTIONS(VONEL_AUBIO_POINTER)
#undef VONEL_AUBIO_POINTER

    // The aubio the program was built for (its shared object name, set by the build).
    static std::string systemFileName();

    // Loads the library and finds its functions; nothing when the library or any of its
    // functions is missing. The library stays loaded. Safe to call from any thread.
    static std::optional<AubioLibrary> load(const std::string& fileName);
};

} // namespace vonel

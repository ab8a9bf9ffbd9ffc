// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/pulse_audio_library.h"

#include "runtime/run_time_library.h"

namespace vonel {

// The build defines the name.
std::string PulseAudioLibrary::systemFileName() { return VONEL_PULSE_AUDIO_LIBRARY; }

std::optional<PulseAudioLibrary> PulseAudioLibrary::load(const std::string& fileName)
{
    return loadRunTimeLibrary<PulseAudioLibrary>(fileName, [](const FunctionFinder& find, PulseAudioLibrary& library) {
        bool complete = true;
// `find` is placed before `&&` so it is never skipped: every function is looked up even after one
// is missing, and any miss still makes the whole load fail.
#define VONEL_FIND(name) complete = find(library.name, #name) && complete;
        VONEL_PULSE_AUDIO_FUNCTIONS(VONEL_FIND)
#undef VONEL_FIND
        return complete;
    });
}

} // namespace vonel

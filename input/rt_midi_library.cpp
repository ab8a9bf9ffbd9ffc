// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/rt_midi_library.h"

#include "runtime/run_time_library.h"

namespace vonel {

// The file name is fixed when the program is built.
std::string RtMidiLibrary::systemFileName() { return VONEL_RT_MIDI_LIBRARY; }

std::optional<RtMidiLibrary> RtMidiLibrary::load(const std::string& fileName)
{
    return loadRunTimeLibrary<RtMidiLibrary>(fileName, [](const FunctionFinder& find, RtMidiLibrary& library) {
        // find runs before `&& complete`, so each required function is looked up even after one
        // fails. Loading fails if any required function is missing.
        bool complete = true;
#define VONEL_FIND(name) complete = find(library.name, #name) && complete;
        // The dependency functions are optional: their lookup results are ignored.
        VONEL_RT_MIDI_FUNCTIONS(VONEL_FIND)
#undef VONEL_FIND
#define VONEL_FIND_OPTIONAL(name) find(library.name, #name);
        VONEL_RT_MIDI_DEPENDENCY_FUNCTIONS(VONEL_FIND_OPTIONAL)
#undef VONEL_FIND_OPTIONAL
        return complete;
    });
}

} // namespace vonel

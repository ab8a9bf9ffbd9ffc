// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/fluid_synth_library.h"

#include "runtime/run_time_library.h"

namespace vonel {

std::string FluidSynthLibrary::systemFileName() { return VONEL_FLUID_SYNTH_LIBRARY; }

std::optional<FluidSynthLibrary> FluidSynthLibrary::load(const std::string& fileName)
{
    return loadRunTimeLibrary<FluidSynthLibrary>(fileName, [](const FunctionFinder& find, FluidSynthLibrary& library) {
        bool complete = true;
// The lookup runs before `&& complete`, so a missing function cannot stop later lookups.
#define VONEL_FIND(name) complete = find(library.name, #name) && complete;
        VONEL_FLUID_SYNTH_FUNCTIONS(VONEL_FIND)
#undef VONEL_FIND
#define VONEL_FIND_OPTIONAL(name) find(library.name, #name);
        VONEL_FLUID_SYNTH_DEPENDENCY_FUNCTIONS(VONEL_FIND_OPTIONAL)
#undef VONEL_FIND_OPTIONAL
        return complete;
    });
}

} // namespace vonel

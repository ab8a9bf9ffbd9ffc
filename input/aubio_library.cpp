// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/aubio_library.h"

#include "runtime/run_time_library.h"

namespace vonel {

// VONEL_AUBIO_LIBRARY is a string literal defined by the build.
std::string AubioLibrary::systemFileName() { return VONEL_AUBIO_LIBRARY; }

std::optional<AubioLibrary> AubioLibrary::load(const std::string& fileName)
{
    return loadRunTimeLibrary<AubioLibrary>(fileName, [](const FunctionFinder& find, AubioLibrary& library) {
        bool complete = true;
// find runs before && is evaluated, so a missing function does not stop the search, and complete
// ends false if any lookup failed.
#define VONEL_FIND(name) complete = find(library.name, #name) && complete;
        VONEL_AUBIO_FUNCTIONS(VONEL_FIND)
#undef VONEL_FIND
        return complete;
    });
}

} // namespace vonel

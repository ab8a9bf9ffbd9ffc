// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/fluid_synth_library.h"

#include <QLibrary>

namespace vonel {

std::string FluidSynthLibrary::systemFileName() { return VONEL_FLUID_SYNTH_LIBRARY; }

std::optional<FluidSynthLibrary> FluidSynthLibrary::load(const std::string& fileName)
{
    QLibrary library(QString::fromStdString(fileName));
    if (!library.load())
        return std::nullopt;
    // QLibrary's destructor leaves the library loaded: the functions stay valid.
    FluidSynthLibrary found;
    bool complete = true;
#define VONEL_RESOLVE(name)                                                                  \
    found.name = reinterpret_cast<decltype(found.name)>(library.resolve(#name));             \
    complete = complete && found.name != nullptr;
    VONEL_FLUID_SYNTH_FUNCTIONS(VONEL_RESOLVE)
#undef VONEL_RESOLVE
    if (!complete)
        return std::nullopt;
#define VONEL_RESOLVE_OPTIONAL(name)                                                         \
    found.name = reinterpret_cast<decltype(found.name)>(library.resolve(#name));
    VONEL_FLUID_SYNTH_DEPENDENCY_FUNCTIONS(VONEL_RESOLVE_OPTIONAL)
#undef VONEL_RESOLVE_OPTIONAL
    return found;
}

} // namespace vonel

// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/pulse_audio_library.h"

#include <QLibrary>

namespace vonel {

std::string PulseAudioLibrary::systemFileName() { return VONEL_PULSE_AUDIO_LIBRARY; }

std::optional<PulseAudioLibrary> PulseAudioLibrary::load(const std::string& fileName)
{
    QLibrary library(QString::fromStdString(fileName));
    if (!library.load())
        return std::nullopt;
    // QLibrary's destructor leaves the library loaded: the functions stay valid.
    PulseAudioLibrary found;
    bool complete = true;
#define VONEL_RESOLVE(name)                                                                  \
    found.name = reinterpret_cast<decltype(found.name)>(library.resolve(#name));             \
    complete = complete && found.name != nullptr;
    VONEL_PULSE_AUDIO_FUNCTIONS(VONEL_RESOLVE)
#undef VONEL_RESOLVE
    if (!complete)
        return std::nullopt;
    return found;
}

} // namespace vonel

// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/sound_library_log.h"

#include "sound/fluid_synth_library.h"
#include "sound/sound_log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace vonel {

namespace {

// Panic, error and warning become warnings, info becomes info, and any other level becomes debug.
void fluidLog(int level, const char* message, void*)
{
    switch (level) {
    case FLUID_PANIC:
    case FLUID_ERR:
    case FLUID_WARN:
        qCWarning(lcSound, "FluidSynth: %s", message);
        break;
    case FLUID_INFO:
        qCInfo(lcSound, "FluidSynth: %s", message);
        break;
    default:
        qCDebug(lcSound, "FluidSynth: %s", message);
        break;
    }
}

void alsaError(const char* file, int line, const char* function, int error, const char* format, ...)
{
    // Skips formatting while the category's warnings are off, which is the default.
    if (!lcSound().isWarningEnabled())
        return;
    // vsnprintf cuts a longer report to 511 characters plus the terminating null.
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    qCWarning(lcSound, "ALSA: %s (%s:%d %s, error %d)", text, file, line, function, error);
}

// The domain is ignored. Critical and warning become warnings; message, info and debug become
// debug.
void glibLog(const gchar*, GLogLevelFlags level, const gchar* message, gpointer)
{
    if ((level & (G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING)) != 0)
        qCWarning(lcSound, "GLib: %s", message);
    else
        qCDebug(lcSound, "GLib: %s", message);
}

} // namespace

void logSoundLibrariesToCategory(const FluidSynthLibrary& library)
{
    // call_once installs the handlers a single time, even under concurrent calls; a later call
    // with another library changes nothing.
    static std::once_flag once;
    std::call_once(once, [&library] {
        // The same handler goes on every level from FLUID_PANIC up to, but not including,
        // LAST_LOG_LEVEL.
        for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level)
            library.fluid_set_log_function(level, fluidLog, nullptr);
        // The ALSA and GLib hooks are set only when the library provides them.
        if (library.snd_lib_error_set_handler != nullptr)
            library.snd_lib_error_set_handler(alsaError);
        if (library.g_log_set_handler != nullptr) {
            // G_LOG_LEVEL_ERROR is left out of the mask, so it stays with GLib's default handler.
            const auto nonFatal = GLogLevelFlags(G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING |
                                                 G_LOG_LEVEL_MESSAGE | G_LOG_LEVEL_INFO |
                                                 G_LOG_LEVEL_DEBUG);
            // A null domain selects the messages logged without a log domain.
            library.g_log_set_handler(nullptr, nonFatal, glibLog, nullptr);
        }
    });
}

} // namespace vonel

#include "sound/quiet_sound_libraries.h"

#include "sound/fluid_synth_library.h"

#include <mutex>

namespace vonel {

namespace {

void quietFluidLog(int, const char*, void*) {}
void quietAlsaError(const char*, int, const char*, int, const char*, ...) {}
void quietGlibLog(const gchar*, GLogLevelFlags, const gchar*, gpointer) {}

} // namespace

void quietSoundLibraries(const FluidSynthLibrary& library)
{
    static std::once_flag once;
    std::call_once(once, [&library] {
        for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level)
            library.fluid_set_log_function(level, quietFluidLog, nullptr);
        if (library.snd_lib_error_set_handler != nullptr)
            library.snd_lib_error_set_handler(quietAlsaError);
        if (library.g_log_set_handler != nullptr) {
            const auto nonFatal = GLogLevelFlags(G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING |
                                                 G_LOG_LEVEL_MESSAGE | G_LOG_LEVEL_INFO |
                                                 G_LOG_LEVEL_DEBUG);
            library.g_log_set_handler(nullptr, nonFatal, quietGlibLog, nullptr);
        }
    });
}

} // namespace vonel

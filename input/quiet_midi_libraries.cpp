// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/quiet_midi_libraries.h"

#include "input/midi_log.h"
#include "input/rt_midi_library.h"

#include <iostream>
#include <mutex>
#include <streambuf>
#include <string>

namespace vonel {

namespace {

void quietJack(const char* message) { qCDebug(lcMidi, "JACK: %s", message); }
void quietAlsaError(const char*, int, const char*, int, const char*, ...) {}

// Collects what is written to it and logs each line; RtMidi writes from its own threads.
class LogLines final : public std::streambuf {
protected:
    int_type overflow(int_type c) override
    {
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return traits_type::not_eof(c);
        const std::lock_guard lock(mutex_);
        put(traits_type::to_char_type(c));
        return c;
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override
    {
        const std::lock_guard lock(mutex_);
        for (std::streamsize i = 0; i < n; ++i)
            put(s[i]);
        return n;
    }

private:
    void put(char c)
    {
        if (c != '\n') {
            line_ += c;
            return;
        }
        if (!line_.empty())
            qCDebug(lcMidi, "RtMidi: %s", line_.c_str());
        line_.clear();
    }

    std::mutex mutex_;
    std::string line_;
};

} // namespace

void quietMidiLibraries(const RtMidiLibrary& library)
{
    static std::once_flag once;
    std::call_once(once, [&library] {
        if (library.jack_set_error_function != nullptr)
            library.jack_set_error_function(quietJack);
        if (library.jack_set_info_function != nullptr)
            library.jack_set_info_function(quietJack);
        if (library.snd_lib_error_set_handler != nullptr)
            library.snd_lib_error_set_handler(quietAlsaError);
        // Never freed: the stream may be written to until the process ends.
        std::cerr.rdbuf(new LogLines);
    });
}

} // namespace vonel

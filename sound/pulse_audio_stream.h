// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A playback stream of the program's own on the PulseAudio server (or PipeWire's), which it
// corks while nothing sounds.

#include "runtime/pulse_audio_library.h"
#include "sound/quiet_when_silent.h"

#include <functional>
#include <memory>
#include <string>

namespace vonel {

class PulseAudioStream final : public RestingStream {
public:
    // Fills `frames` interleaved stereo frames. Runs on the stream's own thread, with the
    // stream's lock held.
    using Render = std::function<void(float* interleaved, int frames)>;

    struct Settings {
        std::string device;  // "default" for the user's default output
        int bufferFrames;    // the whole buffering asked of the server
        double sampleRate;
        std::string name;    // the stream's name in the server's mixer
    };

    // Connects to the server and opens the stream, resting (corked): nothing is rendered
    // before the first wake(). Nothing when no server takes it; `whyNot` then says why.
    static std::unique_ptr<PulseAudioStream> open(const PulseAudioLibrary& pulse, const Settings& settings,
                                                  Render render, std::string* whyNot);
    ~PulseAudioStream() override;
    PulseAudioStream(const PulseAudioStream&) = delete;
    PulseAudioStream& operator=(const PulseAudioStream&) = delete;

    // Both with the stream's lock held: from the render, or within whileLocked().
    void rest() override;
    void wake() override;
    // Runs `work` with the stream's lock held: no block is rendered meanwhile.
    void whileLocked(const std::function<void()>& work);

private:
    PulseAudioStream(const PulseAudioLibrary& pulse, Render render);
    bool connect(const Settings& settings, std::string* whyNot);
    void fill(size_t bytes);

    static void onContextState(pa_context* context, void* self);
    static void onStreamState(pa_stream* stream, void* self);
    static void onWritable(pa_stream* stream, size_t bytes, void* self);

    const PulseAudioLibrary pulse_;
    const Render render_;
    pa_threaded_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    pa_stream* stream_ = nullptr;
    pa_buffer_attr playing_{}; // the short buffering asked while a note sounds
    pa_buffer_attr resting_{}; // the long one asked while the stream rests
    bool corked_ = true;
    bool opened_ = false;
};

} // namespace vonel

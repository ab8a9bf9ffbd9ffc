// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/pulse_audio_stream.h"

#include "sound/sound_log.h"

#include <cstring>

namespace vonel {

namespace {

constexpr int kChannels = 2;
constexpr size_t kFrameBytes = kChannels * sizeof(float);
// Asked while the stream rests. A corked stream still sets how often the server's sink
// wakes up (every few milliseconds for the short buffering a note needs): asking for a long
// one lets it sleep.
constexpr double kRestingBufferSeconds = 2.0;

void release(const PulseAudioLibrary& pulse, pa_operation* operation)
{
    if (operation != nullptr)
        pulse.pa_operation_unref(operation);
}

} // namespace

PulseAudioStream::PulseAudioStream(const PulseAudioLibrary& pulse, Render render)
    : pulse_(pulse), render_(std::move(render))
{
}

std::unique_ptr<PulseAudioStream> PulseAudioStream::open(const PulseAudioLibrary& pulse, const Settings& settings,
                                                         Render render, std::string* whyNot)
{
    std::unique_ptr<PulseAudioStream> stream(new PulseAudioStream(pulse, std::move(render)));
    if (!stream->connect(settings, whyNot))
        return nullptr;
    return stream;
}

bool PulseAudioStream::connect(const Settings& settings, std::string* whyNot)
{
    const PulseAudioLibrary& pa = pulse_;
    loop_ = pa.pa_threaded_mainloop_new();
    if (loop_ == nullptr) {
        *whyNot = "no PulseAudio main loop";
        return false;
    }
    context_ = pa.pa_context_new(pa.pa_threaded_mainloop_get_api(loop_), settings.name.c_str());
    if (context_ == nullptr) {
        *whyNot = "no PulseAudio context";
        return false;
    }
    pa.pa_context_set_state_callback(context_, &PulseAudioStream::onContextState, this);
    // The server the environment names, or the user's; none is started for the program.
    if (pa.pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        *whyNot = std::string("no PulseAudio server: ") + pa.pa_strerror(pa.pa_context_errno(context_));
        return false;
    }
    pa.pa_threaded_mainloop_lock(loop_);
    if (pa.pa_threaded_mainloop_start(loop_) < 0) {
        pa.pa_threaded_mainloop_unlock(loop_);
        *whyNot = "the PulseAudio main loop did not start";
        return false;
    }
    pa_context_state_t contextState;
    while ((contextState = pa.pa_context_get_state(context_)) != PA_CONTEXT_READY && PA_CONTEXT_IS_GOOD(contextState))
        pa.pa_threaded_mainloop_wait(loop_);
    bool ready = contextState == PA_CONTEXT_READY;
    if (!ready)
        *whyNot = std::string("no PulseAudio server: ") + pa.pa_strerror(pa.pa_context_errno(context_));

    if (ready) {
        const pa_sample_spec spec{PA_SAMPLE_FLOAT32NE, static_cast<uint32_t>(settings.sampleRate), kChannels};
        stream_ = pa.pa_stream_new(context_, settings.name.c_str(), &spec, nullptr);
        ready = stream_ != nullptr;
        if (!ready)
            *whyNot = std::string("no PulseAudio stream: ") + pa.pa_strerror(pa.pa_context_errno(context_));
    }
    if (ready) {
        pa.pa_stream_set_state_callback(stream_, &PulseAudioStream::onStreamState, this);
        pa.pa_stream_set_write_callback(stream_, &PulseAudioStream::onWritable, this);
        // The target length is the whole buffering, server side included (adjusted latency);
        // the rest is the server's choice.
        playing_.maxlength = static_cast<uint32_t>(-1);
        playing_.tlength = static_cast<uint32_t>(settings.bufferFrames * kFrameBytes);
        playing_.prebuf = static_cast<uint32_t>(-1);
        playing_.minreq = static_cast<uint32_t>(-1);
        playing_.fragsize = static_cast<uint32_t>(-1);
        resting_ = playing_;
        resting_.tlength = static_cast<uint32_t>(kRestingBufferSeconds * settings.sampleRate) * kFrameBytes;
        const char* device = settings.device == "default" ? nullptr : settings.device.c_str();
        const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_START_CORKED | PA_STREAM_ADJUST_LATENCY);
        ready = pa.pa_stream_connect_playback(stream_, device, &resting_, flags, nullptr, nullptr) >= 0;
        pa_stream_state_t streamState = PA_STREAM_UNCONNECTED;
        while (ready && (streamState = pa.pa_stream_get_state(stream_)) != PA_STREAM_READY)
            ready = PA_STREAM_IS_GOOD(streamState) && (pa.pa_threaded_mainloop_wait(loop_), true);
        if (!ready)
            *whyNot = std::string("the PulseAudio stream did not open: ") +
                      pa.pa_strerror(pa.pa_context_errno(context_));
    }
    opened_ = ready;
    pa.pa_threaded_mainloop_unlock(loop_);
    return ready;
}

PulseAudioStream::~PulseAudioStream()
{
    const PulseAudioLibrary& pa = pulse_;
    if (loop_ == nullptr)
        return;
    pa.pa_threaded_mainloop_lock(loop_);
    if (stream_ != nullptr) {
        pa.pa_stream_set_write_callback(stream_, nullptr, nullptr);
        pa.pa_stream_set_state_callback(stream_, nullptr, nullptr);
        pa.pa_stream_disconnect(stream_);
        pa.pa_stream_unref(stream_);
    }
    if (context_ != nullptr) {
        pa.pa_context_set_state_callback(context_, nullptr, nullptr);
        pa.pa_context_disconnect(context_);
        pa.pa_context_unref(context_);
    }
    pa.pa_threaded_mainloop_unlock(loop_);
    pa.pa_threaded_mainloop_stop(loop_);
    pa.pa_threaded_mainloop_free(loop_);
}

void PulseAudioStream::rest()
{
    if (corked_)
        return;
    corked_ = true;
    release(pulse_, pulse_.pa_stream_cork(stream_, 1, nullptr, nullptr));
    release(pulse_, pulse_.pa_stream_set_buffer_attr(stream_, &resting_, nullptr, nullptr));
}

void PulseAudioStream::wake()
{
    if (!corked_)
        return;
    corked_ = false;
    // The short buffering back; what stayed in the buffer is inaudible: dropped, the note
    // comes first. The server then asks for a whole buffer at once. The server takes the
    // three in this order, without the program waiting for any.
    release(pulse_, pulse_.pa_stream_set_buffer_attr(stream_, &playing_, nullptr, nullptr));
    release(pulse_, pulse_.pa_stream_flush(stream_, nullptr, nullptr));
    release(pulse_, pulse_.pa_stream_cork(stream_, 0, nullptr, nullptr));
}

void PulseAudioStream::whileLocked(const std::function<void()>& work)
{
    pulse_.pa_threaded_mainloop_lock(loop_);
    work();
    pulse_.pa_threaded_mainloop_unlock(loop_);
}

void PulseAudioStream::fill(size_t bytes)
{
    while (bytes >= kFrameBytes) {
        void* data = nullptr;
        size_t size = bytes;
        if (pulse_.pa_stream_begin_write(stream_, &data, &size) < 0 || data == nullptr)
            return;
        const size_t frames = size / kFrameBytes;
        if (frames == 0)
            return;
        // The server asks for data while the stream rests too (its whole long buffer once):
        // silence, which the wake drops. A request left unanswered would be its last.
        if (corked_)
            std::memset(data, 0, frames * kFrameBytes);
        else
            render_(static_cast<float*>(data), static_cast<int>(frames));
        pulse_.pa_stream_write(stream_, data, frames * kFrameBytes, nullptr, 0, PA_SEEK_RELATIVE);
        bytes -= frames * kFrameBytes;
    }
}

void PulseAudioStream::onContextState(pa_context*, void* self)
{
    auto* stream = static_cast<PulseAudioStream*>(self);
    stream->pulse_.pa_threaded_mainloop_signal(stream->loop_, 0);
}

void PulseAudioStream::onStreamState(pa_stream* paStream, void* self)
{
    auto* stream = static_cast<PulseAudioStream*>(self);
    const PulseAudioLibrary& pa = stream->pulse_;
    // The server went away, or dropped the stream: the program plays on, silent.
    if (stream->opened_ && !PA_STREAM_IS_GOOD(pa.pa_stream_get_state(paStream)))
        qCWarning(lcSound, "silent: the PulseAudio stream was lost: %s",
                  pa.pa_strerror(pa.pa_context_errno(stream->context_)));
    stream->pulse_.pa_threaded_mainloop_signal(stream->loop_, 0);
}

void PulseAudioStream::onWritable(pa_stream*, size_t bytes, void* self)
{
    static_cast<PulseAudioStream*>(self)->fill(bytes);
}

} // namespace vonel

// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/microphone_capture.h"

#include "input/aubio_library.h"
#include "input/microphone_log.h"
#include "input/strike_detector.h"
#include "input/midi_input.h"
#include "runtime/pulse_audio_library.h"

#include <QPointer>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>

namespace vonel {

namespace {

using SteadyClock = std::chrono::steady_clock;

// What the user reads in the menu item's tooltip when it cannot listen.
QString noAubio()
{
    // The reasons are in French, as the user reads them; report and unavailableReason pass them on
    // unchanged.
    return QStringLiteral("Indisponible : la bibliothèque de détection des notes (aubio) n'est pas installée.");
}
QString noServer() { return QStringLiteral("Indisponible : aucun serveur de son ne répond."); }
QString noMicrophone() { return QStringLiteral("Indisponible : aucun micro n'est branché."); }
// Used for a stream that worked and then failed; the other reasons are for a start that could not
// happen.
QString lostMicrophone() { return QStringLiteral("Indisponible : le micro ne répond plus."); }

// Ten milliseconds a fragment: short enough not to delay a press, long enough to leave the
// server and the thread asleep in between.
constexpr uint32_t kFragmentSamples = 441;

// A connection to the sound server, with the loop thread of PulseAudio's client library.
// Every call but wake() comes from one thread.
class PulseSession {
public:
    // Holds a reference, so the library must outlive the session. The destructor releases whatever
    // connect and record reached.
    explicit PulseSession(const PulseAudioLibrary& pa) : pa_(pa) {}
    ~PulseSession() { close(); }
    PulseSession(const PulseSession&) = delete;
    PulseSession& operator=(const PulseSession&) = delete;

    // Returns false at the first failing step and leaves what was created to close(). The wait
    // runs under the loop's lock: pa_threaded_mainloop_wait releases the lock while asleep, and
    // signalLoop wakes it on each context state change.
    bool connect()
    {
        loop_ = pa_.pa_threaded_mainloop_new();
        if (loop_ == nullptr)
            return false;
        context_ = pa_.pa_context_new(pa_.pa_threaded_mainloop_get_api(loop_), "Vonel");
        if (context_ == nullptr)
            return false;
        // this is the callbacks' user data, so the session must not move while connected; copying
        // is deleted, and no move is declared.
        pa_.pa_context_set_state_callback(context_, &PulseSession::signalLoop, this);
        // The server the environment names, or the user's; none is started for the program.
        if (pa_.pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
            return false;
        // Locked before the loop thread starts, so no callback can run before this thread is
        // waiting.
        std::lock_guard lock(*this);
        if (pa_.pa_threaded_mainloop_start(loop_) < 0)
            return false;
        // From here on, close() stops the loop thread before anything is freed.
        started_ = true;
        pa_context_state_t state;
        // PA_CONTEXT_IS_GOOD turns false on failure or termination, which ends the wait with
        // false.
        while ((state = pa_.pa_context_get_state(context_)) != PA_CONTEXT_READY && PA_CONTEXT_IS_GOOD(state))
            pa_.pa_threaded_mainloop_wait(loop_);
        return state == PA_CONTEXT_READY;
    }

    // The source to record: `named`, or the server's default input. Nothing when there is
    // none, or when the default is only the monitor of an output (no microphone: Vonel
    // would hear nothing but itself).
    std::optional<std::string> findSource(const std::string& named)
    {
        // Both queries run under the loop's lock, and await blocks until their callbacks have run.
        std::lock_guard lock(*this);
        std::string name = named;
        if (name.empty()) {
            // If the query cannot be sent, or gives no default, defaultSource_ keeps its value,
            // which is empty on first use.
            await(pa_.pa_context_get_server_info(context_, &PulseSession::onServerInfo, this));
            name = defaultSource_;
        }
        if (name.empty())
            return std::nullopt;
        // Reset before each query, because onSourceInfo only ever sets it.
        sourceFound_ = false;
        await(pa_.pa_context_get_source_info_by_name(context_, name.c_str(), &PulseSession::onSourceInfo, this));
        // A named source is accepted even when it is a monitor; only the server's default is
        // refused for that.
        if (!sourceFound_ || (named.empty() && sourceIsMonitor_))
            return std::nullopt;
        return name;
    }

    bool record(const std::string& source, double sampleRate)
    {
        std::lock_guard lock(*this);
        // Mono 32-bit floats in the machine's byte order, at the tracker's rate truncated to whole
        // hertz.
        const pa_sample_spec spec{PA_SAMPLE_FLOAT32NE, static_cast<uint32_t>(sampleRate), 1};
        stream_ = pa_.pa_stream_new(context_, "Vonel", &spec, nullptr);
        if (stream_ == nullptr)
            return false;
        pa_.pa_stream_set_state_callback(stream_, &PulseSession::onStreamSignal, this);
        pa_.pa_stream_set_read_callback(stream_, &PulseSession::onRead, this);
        pa_buffer_attr attributes;
        std::memset(&attributes, 0xff, sizeof attributes); // the server's choice, but...
        // At 44100 Hz, 441 floats are 10 ms, or 1764 bytes. With PA_STREAM_ADJUST_LATENCY the
        // server sizes its buffering to this fragment.
        attributes.fragsize = kFragmentSamples * sizeof(float); // ...short fragments
        if (pa_.pa_stream_connect_record(stream_, source.c_str(), &attributes, PA_STREAM_ADJUST_LATENCY) < 0)
            return false;
        pa_stream_state_t state;
        // Waits on stream state changes until the stream is ready or has failed.
        while ((state = pa_.pa_stream_get_state(stream_)) != PA_STREAM_READY && PA_STREAM_IS_GOOD(state))
            pa_.pa_threaded_mainloop_wait(loop_);
        return state == PA_STREAM_READY;
    }

    // Waits for samples and appends them; false when the stream failed or `keepGoing` was
    // cleared (and wake() called).
    bool read(std::vector<float>& samples, const std::atomic<bool>& keepGoing)
    {
        // Holds the loop's lock for the whole wait. pa_threaded_mainloop_wait releases it while
        // asleep, which lets onRead and wake() signal.
        std::lock_guard lock(*this);
        for (;;) {
            // Checked after every wake-up, so a stop() that clears the flag and calls wake() ends
            // the wait.
            if (!keepGoing.load())
                return false;
            if (pa_.pa_stream_get_state(stream_) != PA_STREAM_READY)
                return false;
            const void* data = nullptr;
            std::size_t bytes = 0;
            if (pa_.pa_stream_peek(stream_, &data, &bytes) < 0)
                return false;
            // No data yet: sleeps until onRead or wake() signals.
            if (bytes == 0) {
                pa_.pa_threaded_mainloop_wait(loop_);
                continue;
            }
            // A hole has no data pointer: it is dropped and the loop waits again. Real samples are
            // appended, bytes / sizeof(float) of them, and returned.
            if (data != nullptr) {
                const auto* begin = static_cast<const float*>(data);
                samples.insert(samples.end(), begin, begin + bytes / sizeof(float));
            }
            pa_.pa_stream_drop(stream_); // a hole (no data) is dropped as well
            if (data != nullptr)
                return true;
        }
    }

    // Any thread: wakes read() up to look at its flag.
    void wake()
    {
        // Read from another thread, which is why started_ is atomic. Before the loop runs there is
        // nothing to signal.
        if (!started_)
            return;
        std::lock_guard lock(*this);
        pa_.pa_threaded_mainloop_signal(loop_, 0);
    }

    void close()
    {
        // The loop thread is stopped first, so no callback runs while the stream, then the
        // context, then the loop are released.
        if (started_)
            pa_.pa_threaded_mainloop_stop(loop_);
        started_ = false;
        if (stream_ != nullptr) {
            pa_.pa_stream_disconnect(stream_);
            pa_.pa_stream_unref(stream_);
            stream_ = nullptr;
        }
        if (context_ != nullptr) {
            pa_.pa_context_disconnect(context_);
            pa_.pa_context_unref(context_);
            context_ = nullptr;
        }
        if (loop_ != nullptr) {
            pa_.pa_threaded_mainloop_free(loop_);
            loop_ = nullptr;
        }
    }

    // For std::lock_guard: the loop's own lock.
    void lock() { pa_.pa_threaded_mainloop_lock(loop_); }
    void unlock() { pa_.pa_threaded_mainloop_unlock(loop_); }

private:
    // A null operation, meaning the request could not be sent, returns at once. Otherwise it
    // waits, under the caller's lock, until the callback's signal shows the operation done.
    void await(pa_operation* operation)
    {
        if (operation == nullptr)
            return;
        while (pa_.pa_operation_get_state(operation) == PA_OPERATION_RUNNING)
            pa_.pa_threaded_mainloop_wait(loop_);
        pa_.pa_operation_unref(operation);
    }

    // One handler for every event: it only wakes the thread waiting in the loop, which then
    // rereads the state it waits for.
    static void signalLoop(pa_context*, void* self)
    {
        auto* session = static_cast<PulseSession*>(self);
        session->pa_.pa_threaded_mainloop_signal(session->loop_, 0);
    }
    static void onStreamSignal(pa_stream*, void* self) { signalLoop(nullptr, self); }
    static void onRead(pa_stream*, std::size_t, void* self) { signalLoop(nullptr, self); }
    static void onServerInfo(pa_context*, const pa_server_info* info, void* self)
    {
        auto* session = static_cast<PulseSession*>(self);
        // Runs on the loop thread while the caller waits in await; the caller reads defaultSource_
        // only after await returns.
        if (info != nullptr && info->default_source_name != nullptr)
            session->defaultSource_ = info->default_source_name;
        signalLoop(nullptr, self);
    }
    static void onSourceInfo(pa_context*, const pa_source_info* info, int, void* self)
    {
        auto* session = static_cast<PulseSession*>(self);
        // A call with null info, such as the end-of-list call, only signals.
        if (info != nullptr) {
            session->sourceFound_ = true;
            // A monitor source names the sink it mirrors; a real input has PA_INVALID_INDEX here.
            session->sourceIsMonitor_ = info->monitor_of_sink != PA_INVALID_INDEX;
        }
        signalLoop(nullptr, self);
    }

    const PulseAudioLibrary& pa_;
    pa_threaded_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    pa_stream* stream_ = nullptr;
    std::atomic<bool> started_ = false;
    std::string defaultSource_;
    bool sourceFound_ = false;
    bool sourceIsMonitor_ = false;
};

// The libraries listening needs, or why they cannot be had.
struct Libraries {
    // Both are set when reason is empty; otherwise reason names the first library that failed to
    // load.
    std::optional<AubioLibrary> aubio;
    std::optional<PulseAudioLibrary> pulse;
    QString reason;
};

// aubio is tried first, so with neither library the reason names aubio. A missing PulseAudio
// library is reported as no sound server.
Libraries loadLibraries(const MicrophoneCaptureConfig& config)
{
    Libraries libraries;
    libraries.aubio = AubioLibrary::load(config.aubioLibrary);
    if (!libraries.aubio) {
        libraries.reason = noAubio();
        return libraries;
    }
    libraries.pulse = PulseAudioLibrary::load(config.pulseLibrary);
    if (!libraries.pulse)
        libraries.reason = noServer();
    return libraries;
}

} // namespace

// Library names come from the build. VONEL_MIC_SOURCE, when set, names the source to record, and
// findSource then accepts it even if it is a monitor.
MicrophoneCaptureConfig MicrophoneCaptureConfig::system()
{
    MicrophoneCaptureConfig config;
    config.pulseLibrary = PulseAudioLibrary::systemFileName();
    config.aubioLibrary = AubioLibrary::systemFileName();
    if (const char* source = std::getenv("VONEL_MIC_SOURCE"))
        config.source = source;
    return config;
}

// Lives as long as the capture, and start() refills it for each listening thread.
struct MicrophoneCapture::Engine {
    std::thread thread;
    std::atomic<bool> running = false;
    std::unique_ptr<KeyHandOver> handOver;
    // Shared with queued reports. stop() clears it, so a report still queued after listening
    // stopped does not call unavailable.
    std::shared_ptr<std::atomic<bool>> open;
    // Reports are not posted once the receiver is destroyed.
    QPointer<QObject> receiver;
    Unavailable unavailable;

    // Guards the two below, between the window's thread and the listening one.
    std::mutex mutex;
    // Points at the PulseSession on the listening thread's stack, only while it records, so stop()
    // can wake its read.
    PulseSession* session = nullptr;
    // Notes Vonel sounded, with their times, waiting for the next fragment.
    std::vector<std::pair<int, SteadyClock::time_point>> voiced;

    void report(const QString& reason)
    {
        qCDebug(lcMicrophone) << "cannot listen:" << reason;
        if (receiver.isNull())
            return;
        // Queued to the receiver's thread. The lambda holds copies of open and unavailable, so it
        // does not touch the Engine when it runs.
        QMetaObject::invokeMethod(
            receiver.data(),
            [open = open, unavailable = unavailable, reason] {
                if (open->load())
                    unavailable(reason);
            },
            Qt::QueuedConnection);
    }

    void listen(const MicrophoneCaptureConfig& config)
    {
        // Libraries are loaded on the listening thread each time listening starts.
        Libraries libraries = loadLibraries(config);
        if (!libraries.reason.isEmpty())
            return report(libraries.reason);
        PulseSession pulse(*libraries.pulse);
        if (!pulse.connect())
            return report(noServer());
        const std::optional<std::string> source = pulse.findSource(config.source);
        if (!source)
            return report(noMicrophone());
        // Each failing step reports once and ends the thread. The capture still counts as
        // listening until stop() joins it.
        if (!pulse.record(*source, config.tracker.sampleRate))
            return report(noMicrophone());
        qCDebug(lcMicrophone) << "listening to" << source->c_str();
        {
            std::lock_guard lock(mutex);
            // Published only once the stream is ready, so stop() wakes only a session that can
            // block in read().
            session = &pulse;
        }
        StrikeDetector detector(*libraries.aubio, config.tracker, config.rules);
        std::vector<float> samples;
        bool failed = false;
        while (running.load()) {
            samples.clear();
            // A false read while running is still set means the stream was lost; with running
            // cleared, it was stop().
            if (!pulse.read(samples, running)) {
                failed = running.load();
                break;
            }
            const SteadyClock::time_point arrived = SteadyClock::now();
            // The notes Vonel sounded since: placed in the sound's time, from this
            // fragment's arrival (the end of its samples).
            const double fragmentMs = static_cast<double>(samples.size()) * 1000.0 / config.tracker.sampleRate;
            {
                std::lock_guard lock(mutex);
                for (const auto& [note, at] : voiced) {
                    // at minus arrived is negative for notes sounded before the fragment arrived.
                    // A note sounded 4 ms before a 10 ms fragment arrived gives 10 - 4 = 6 ms.
                    const double aheadMs = fragmentMs + std::chrono::duration<double, std::milli>(at - arrived).count();
                    qCDebug(lcMicrophone) << "Vonel sounds note" << note << aheadMs << "ms from the sound's end so far";
                    detector.ownVoice(note, aheadMs);
                }
                // Cleared under the same lock, so each sounded note reaches the detector once.
                voiced.clear();
            }
            for (const Strike& strike : detector.feed(samples.data(), samples.size())) {
                qCDebug(lcMicrophone) << "heard note" << strike.midiNote << "struck at" << strike.onsetMs << "ms, sure at"
                                      << strike.decidedMs << "ms";
                // Handed over as a Note On, through the MIDI keyboard's own path.
                const uint8_t noteOn[3] = {0x90, static_cast<uint8_t>(strike.midiNote), 100};
                // Three bytes: status, note and velocity, with the velocity fixed at 100.
                handOver->message(noteOn, sizeof noteOn);
            }
        }
        {
            std::lock_guard lock(mutex);
            // Cleared before pulse leaves scope, so stop() can no longer reach the destroyed
            // session.
            session = nullptr;
        }
        if (failed)
            report(lostMicrophone());
    }
};

MicrophoneCapture::MicrophoneCapture(MicrophoneCaptureConfig config)
    : config_(std::move(config)), engine_(std::make_unique<Engine>())
{
}

// Destroying the capture stops and joins the listening thread first.
MicrophoneCapture::~MicrophoneCapture() { stop(); }

// Runs the same checks as listen, up to finding a source, on the calling thread, and blocks while
// it connects. A capture that is already listening answers with an empty reason.
QString MicrophoneCapture::unavailableReason()
{
    if (listening())
        return {};
    Libraries libraries = loadLibraries(config_);
    if (!libraries.reason.isEmpty())
        return libraries.reason;
    PulseSession pulse(*libraries.pulse);
    if (!pulse.connect())
        return noServer();
    if (!pulse.findSource(config_.source))
        return noMicrophone();
    return {};
}

void MicrophoneCapture::start(QObject* receiver, PressKey pressKey, Unavailable unavailable)
{
    // Any earlier thread is stopped first, so each start has one thread with a fresh flag,
    // hand-over and callbacks.
    stop();
    Engine& e = *engine_;
    // A new flag for each start: reports queued by the previous thread hold the old flag, which
    // stop() has set to false.
    e.open = std::make_shared<std::atomic<bool>>(true);
    e.receiver = receiver;
    e.unavailable = std::move(unavailable);
    e.handOver = std::make_unique<KeyHandOver>(receiver, std::move(pressKey));
    e.running = true;
    // The thread uses this and config_, so the capture must outlive it; the destructor's stop()
    // joins it.
    e.thread = std::thread([this] { engine_->listen(config_); });
}

void MicrophoneCapture::stop()
{
    Engine& e = *engine_;
    // Does nothing when never started or already stopped.
    if (!e.thread.joinable())
        return;
    // Cleared before waking, so read() sees the flag when it wakes. If session is still null, the
    // thread checks running before its first read.
    e.running = false;
    {
        std::lock_guard lock(e.mutex);
        if (e.session != nullptr)
            e.session->wake();
    }
    // Joined before the hand-over closes and open is cleared, so no strike arrives after the
    // thread is gone.
    e.thread.join();
    e.handOver->close();
    e.open->store(false);
}

// True from start() until stop(), even after the thread has ended on its own.
bool MicrophoneCapture::listening() const { return engine_->thread.joinable(); }

// Notes are recorded only while a session records; those sounded at other times are dropped.
void MicrophoneCapture::ownVoice(int midiNote)
{
    std::lock_guard lock(engine_->mutex);
    if (engine_->session != nullptr)
        engine_->voiced.emplace_back(midiNote, SteadyClock::now());
}

std::unique_ptr<MicrophoneInput> makeSystemMicrophoneInput()
{
    return std::make_unique<MicrophoneCapture>(MicrophoneCaptureConfig::system());
}

} // namespace vonel

// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Work that starts on a thread of its own once the owner's event loop has settled, and ends
// when the owner asks.

#include <QMetaObject>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace vonel {

// The window's start (its libraries, fonts and first paint), the sound's (some forty
// libraries, the synthesizer, the SoundFont) and the MIDI input's slow each other down
// badly, even on two cores. The work begins `settleAfterIdle` after the owner's event loop is
// first idle (the window's first paint can still be on its way from the display server
// then), at once when the owner asks for it, or after `atLatest` whatever happens (an event
// loop that is never idle, or never run). A cancel before the go means the work never runs;
// work that runs long (a loop that waits between rounds) asks stopRequested() or waits with
// waitUnlessStopped(), so that a cancel ends it too.
class DeferredStart {
public:
    static constexpr std::chrono::milliseconds kSettleAfterIdle{50};

    explicit DeferredStart(std::chrono::milliseconds atLatest,
                           std::chrono::milliseconds settleAfterIdle = kSettleAfterIdle);
    ~DeferredStart();
    DeferredStart(const DeferredStart&) = delete;
    DeferredStart& operator=(const DeferredStart&) = delete;

    // Starts the thread that waits for the go, then runs `work`. The go waits for the
    // calling thread's event loop, if it has one. False when no thread could start.
    bool start(std::function<void()> work);
    // Gives the go at once if it still waits, then waits for the work to end.
    void finish();
    // The work never runs unless it already began; work in progress is asked to stop, and
    // waited for. start() may be called again afterwards.
    void cancel();

    // For the work, on its thread: true once cancel() has asked it to stop.
    bool stopRequested() const;
    // For the work, on its thread: waits `duration`, or less when cancel() asks the work to
    // stop. True when the whole time passed without that.
    bool waitUnlessStopped(std::chrono::milliseconds duration);

private:
    // When the thread may begin its work: only ever forward, and a cancel is final.
    enum class Go { Wait, AfterSettling, Now, Cancel };

    void signal(Go next);
    bool waitForTheGo();
    void join();

    const std::chrono::milliseconds atLatest_;
    const std::chrono::milliseconds settleAfterIdle_;
    mutable std::mutex mutex_;
    std::condition_variable goChanged_;
    Go go_ = Go::Wait;
    // The owner's thread only.
    std::thread thread_;
    QMetaObject::Connection whenIdle_;
};

} // namespace vonel

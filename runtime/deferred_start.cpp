// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/deferred_start.h"

#include <QAbstractEventDispatcher>

#include <system_error>

namespace vonel {

DeferredStart::DeferredStart(std::chrono::milliseconds atLatest, std::chrono::milliseconds settleAfterIdle)
    : atLatest_(atLatest), settleAfterIdle_(settleAfterIdle)
{
}

DeferredStart::~DeferredStart() { cancel(); }

bool DeferredStart::start(std::function<void()> work)
{
    // Joins any earlier thread first, since assigning to `thread_` while it is still joinable
    // would end the process; this also drops a leftover idle connection.
    join();
    QAbstractEventDispatcher* const dispatcher = QAbstractEventDispatcher::instance();
    {
        const std::lock_guard lock(mutex_);
        // A caller without an event loop has no idle moment to wait for.
        go_ = dispatcher != nullptr ? Go::Wait : Go::Now;
    }
    try {
        // The thread captures `this`, so the object must outlive it; cancel() and the destructor
        // join before members go.
        thread_ = std::thread([this, work = std::move(work)] {
            if (waitForTheGo())
                work();
        });
    } catch (const std::system_error&) {
        return false;
    }
    if (dispatcher != nullptr) {
        // Single-shot: the dispatcher's first aboutToBlock, its first idle moment, moves Wait to
        // AfterSettling, and the lambda runs on the dispatcher's thread.
        whenIdle_ = QObject::connect(
            dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher,
            [this] { signal(Go::AfterSettling); }, Qt::SingleShotConnection);
    }
    return true;
}

void DeferredStart::finish()
{
    signal(Go::Now);
    join();
}

void DeferredStart::cancel()
{
    signal(Go::Cancel);
    join();
}

bool DeferredStart::stopRequested() const
{
    const std::lock_guard lock(mutex_);
    return go_ == Go::Cancel;
}

bool DeferredStart::waitUnlessStopped(std::chrono::milliseconds duration)
{
    std::unique_lock lock(mutex_);
    // wait_for returns the predicate's value, so the result is true only when the whole duration
    // passed with no cancel.
    return !goChanged_.wait_for(lock, duration, [this] { return go_ == Go::Cancel; });
}

void DeferredStart::join()
{
    QObject::disconnect(whenIdle_);
    if (thread_.joinable())
        thread_.join();
}

bool DeferredStart::waitForTheGo()
{
    std::unique_lock lock(mutex_);
    const auto latest = std::chrono::steady_clock::now() + atLatest_;
    // A timeout still leaves `go_` at Wait, which is not Cancel, so the work runs. For example,
    // with atLatest 2000 ms and the first idle at 300 ms, the work starts near 350 ms; with no
    // idle moment at all, it starts at 2000 ms.
    goChanged_.wait_until(lock, latest, [this] { return go_ != Go::Wait; });
    if (go_ == Go::AfterSettling)
        goChanged_.wait_for(lock, settleAfterIdle_, [this] { return go_ != Go::AfterSettling; });
    return go_ != Go::Cancel;
}

void DeferredStart::signal(Go next)
{
    {
        const std::lock_guard lock(mutex_);
        // A cancel also reaches work in progress; nothing else changes after the go.
        if (go_ == Go::Cancel || (next == Go::AfterSettling && go_ != Go::Wait) ||
            (next == Go::Now && go_ == Go::Now))
            return;
        go_ = next;
    }
    // Notified after the lock is released, so woken waiters need not block again on the mutex.
    goChanged_.notify_all();
}

} // namespace vonel

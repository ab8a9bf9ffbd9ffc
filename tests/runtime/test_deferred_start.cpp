// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The sound's deferred start: its work runs on a thread of its own, once the owner's event
// loop has settled, when asked, or at the latest; never after a cancel.

#include "runtime/deferred_start.h"

#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <thread>

using namespace vonel;
using namespace std::chrono_literals;

namespace {

// What the work saw when it ran.
struct Run {
    std::atomic<int> count{0};
    std::atomic<bool> onAnotherThread{false};
};

std::function<void()> recordInto(Run& run)
{
    const std::thread::id owner = std::this_thread::get_id();
    return [&run, owner] {
        run.onAnotherThread = std::this_thread::get_id() != owner;
        ++run.count;
    };
}

// Lets the event loop run for `ms`, idle between its few timers.
void runEventLoop(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Waits without touching any event loop.
bool waitWithoutEvents(const Run& run, int atMostMs)
{
    for (int waited = 0; waited < atMostMs && run.count == 0; waited += 5)
        std::this_thread::sleep_for(5ms);
    return run.count > 0;
}

} // namespace

class TestDeferredStart : public QObject {
    Q_OBJECT

private slots:
    void goComesOnce_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("atLatestMs");
        QTest::addColumn<int>("runs");             // after the go, or none
        QTest::addColumn<int>("runsAfterFinish");  // finish() gives a go still waiting

        QTest::newRow("an idle event loop") << "idle loop" << 600'000 << 1 << 1;
        QTest::newRow("finish(), no event loop run") << "finish" << 600'000 << 1 << 1;
        QTest::newRow("the latest time, no event loop run") << "wait" << 500 << 1 << 1;
        QTest::newRow("no idle moment, a far latest: waits") << "wait" << 600'000 << 0 << 1;
        QTest::newRow("cancel, then an idle loop") << "cancel, idle loop" << 600'000 << 0 << 0;
        QTest::newRow("cancel, then past the latest") << "cancel, wait" << 600 << 0 << 0;
    }

    void goComesOnce()
    {
        QFETCH(QString, how);
        QFETCH(int, atLatestMs);
        QFETCH(int, runs);
        QFETCH(int, runsAfterFinish);

        Run run;
        DeferredStart start{std::chrono::milliseconds(atLatestMs)};
        QVERIFY(start.start(recordInto(run)));
        std::this_thread::sleep_for(100ms); // far longer than a thread takes to begin
        QCOMPARE(run.count.load(), 0);     // nothing before the go

        if (how.startsWith("cancel"))
            start.cancel();
        if (how.endsWith("idle loop"))
            runEventLoop(400);
        else if (how == "finish")
            start.finish();
        else
            waitWithoutEvents(run, 1000);
        QTRY_COMPARE_WITH_TIMEOUT(run.count.load(), runs, runs > 0 ? 5000 : 0);

        start.finish();
        QCOMPARE(run.count.load(), runsAfterFinish);
        if (runsAfterFinish > 0)
            QVERIFY(run.onAnotherThread);
    }

    // After a cancel, a new start waits for its own go and runs.
    void startsAgainAfterACancel()
    {
        Run first;
        Run second;
        DeferredStart start{600s};
        QVERIFY(start.start(recordInto(first)));
        start.cancel();
        QVERIFY(start.start(recordInto(second)));
        runEventLoop(400);
        start.finish();
        QCOMPARE(first.count.load(), 0);
        QCOMPARE(second.count.load(), 1);
    }
};

QTEST_GUILESS_MAIN(TestDeferredStart)
#include "test_deferred_start.moc"

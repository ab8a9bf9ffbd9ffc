// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The deferred start: its work runs on a thread of its own, once the owner's event
// loop has settled, when asked, or at the latest; never after a cancel, which also stops
// work in progress.

#include "runtime/deferred_start.h"

#include <QElapsedTimer>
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

    // The owner chooses how long the work waits once the event loop is first idle; a
    // finish() cuts the settling short.
    void settlesAsTheOwnerChose_data()
    {
        QTest::addColumn<int>("settleMs");
        QTest::addColumn<int>("runsOnceIdle"); // after 400 ms of an idle event loop

        QTest::newRow("a short settle") << 10 << 1;
        QTest::newRow("a settle longer than the idle time") << 600'000 << 0;
    }

    void settlesAsTheOwnerChose()
    {
        QFETCH(int, settleMs);
        QFETCH(int, runsOnceIdle);

        Run run;
        DeferredStart start{600s, std::chrono::milliseconds(settleMs)};
        QVERIFY(start.start(recordInto(run)));
        runEventLoop(400);
        QTRY_COMPARE_WITH_TIMEOUT(run.count.load(), runsOnceIdle, runsOnceIdle > 0 ? 5000 : 0);
        start.finish();
        QCOMPARE(run.count.load(), 1);
    }

    // Work that runs long, waiting between its rounds, ends at a cancel however long the
    // wait it is in; short waits pass whole until then.
    void cancelStopsWorkInProgress()
    {
        DeferredStart start{600s};
        std::atomic<int> rounds{0};
        std::atomic<bool> stopSeenEarly{false};
        std::atomic<bool> longWaitPassed{true};
        std::atomic<bool> stopSeenAtEnd{false};
        QVERIFY(start.start([&] {
            while (rounds < 3 && start.waitUnlessStopped(10ms)) {
                stopSeenEarly = stopSeenEarly || start.stopRequested();
                ++rounds;
            }
            longWaitPassed = start.waitUnlessStopped(600s);
            stopSeenAtEnd = start.stopRequested();
        }));
        runEventLoop(200);
        QTRY_COMPARE_WITH_TIMEOUT(rounds.load(), 3, 5000);
        QVERIFY(!stopSeenEarly);

        QElapsedTimer cancelling;
        cancelling.start();
        start.cancel();
        QVERIFY2(cancelling.elapsed() < 60'000, "the cancel waited for the whole wait");
        QVERIFY(!longWaitPassed);
        QVERIFY(stopSeenAtEnd);
    }
};

QTEST_GUILESS_MAIN(TestDeferredStart)
#include "test_deferred_start.moc"

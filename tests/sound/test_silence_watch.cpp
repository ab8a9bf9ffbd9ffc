// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// When the stream may rest: the silence watch fed rendered blocks, and the rest and wake of a
// stream driven by it.

#include "sound/quiet_when_silent.h"
#include "sound/silence_watch.h"

#include <QTest>

#include <cmath>
#include <vector>

using namespace vonel;

namespace {

constexpr int kChannels = 2;
constexpr int kBlockFrames = 100;
constexpr int kHoldFrames = 1000; // ten blocks

float dBFS(double level) { return static_cast<float>(std::pow(10.0, level / 20.0)); }

// A block of `frames` stereo frames at `peak`; `where` puts the peak on one frame only
// (-1: every frame), `rightOnly` on the right channel only.
std::vector<float> block(float peak, int where = -1, bool rightOnly = false, int frames = kBlockFrames)
{
    std::vector<float> samples(static_cast<size_t>(frames) * kChannels, 0.0f);
    for (int frame = 0; frame < frames; ++frame) {
        if (where >= 0 && frame != where)
            continue;
        // Alternating signs: a sine's peaks, not an offset.
        const float value = frame % 2 == 0 ? peak : -peak;
        if (!rightOnly)
            samples[static_cast<size_t>(frame) * kChannels] = value;
        samples[static_cast<size_t>(frame) * kChannels + 1] = value;
    }
    return samples;
}

// Counts what a stream was told.
class FakeStream final : public RestingStream {
public:
    void rest() override { ++rests; resting = true; }
    void wake() override { ++wakes; resting = false; }
    int rests = 0;
    int wakes = 0;
    bool resting = true;
};

} // namespace

class TestSilenceWatch : public QObject {
    Q_OBJECT

private slots:
    void silentOnlyAfterTheHold_data()
    {
        QTest::addColumn<float>("peak");
        QTest::addColumn<int>("where");
        QTest::addColumn<bool>("rightOnly");
        QTest::addColumn<int>("blocksUntilSilent"); // 0: never within 30 blocks

        QTest::newRow("digital silence: after the hold") << 0.0f << -1 << false << 10;
        QTest::newRow("-100 dBFS: inaudible") << dBFS(-100) << -1 << false << 10;
        QTest::newRow("-91 dBFS: inaudible") << dBFS(-91) << -1 << false << 10;
        QTest::newRow("-89 dBFS: still heard") << dBFS(-89) << -1 << false << 0;
        QTest::newRow("-40 dBFS tail") << dBFS(-40) << -1 << false << 0;
        QTest::newRow("-89 dBFS on the right only") << dBFS(-89) << -1 << true << 0;
        QTest::newRow("negative full scale") << -1.0f << -1 << false << 0;
        QTest::newRow("NaN is not silence") << std::nanf("") << -1 << false << 0;
        // One loud frame in each block keeps the watch from ever counting a whole hold.
        QTest::newRow("a click in every block") << 0.5f << 50 << false << 0;
    }

    void silentOnlyAfterTheHold()
    {
        QFETCH(float, peak);
        QFETCH(int, where);
        QFETCH(bool, rightOnly);
        QFETCH(int, blocksUntilSilent);

        SilenceWatch watch(kHoldFrames);
        const std::vector<float> samples = block(peak, where, rightOnly);
        int silentAt = 0;
        for (int i = 1; i <= 30 && silentAt == 0; ++i)
            if (watch.feed(samples, kChannels))
                silentAt = i;
        QCOMPARE(silentAt, blocksUntilSilent);
        QCOMPARE(watch.isSilent(), blocksUntilSilent != 0);
    }

    void holdCountsFromTheLastAudibleFrame_data()
    {
        QTest::addColumn<int>("lastAudibleFrame");
        QTest::addColumn<int>("silentBlocksNeeded");

        // A hold of 950 frames: the block holding the sound leaves 99 - frame silent frames
        // towards it, nine silent blocks 900 more.
        QTest::newRow("sound at the block's first frame") << 0 << 9;
        QTest::newRow("sound at frame 49") << 49 << 9;
        QTest::newRow("sound at frame 50") << 50 << 10;
        QTest::newRow("sound at the block's last frame") << 99 << 10;
    }

    void holdCountsFromTheLastAudibleFrame()
    {
        QFETCH(int, lastAudibleFrame);
        QFETCH(int, silentBlocksNeeded);

        SilenceWatch watch(950);
        QVERIFY(!watch.feed(block(0.5f, lastAudibleFrame), kChannels));
        int silentBlocks = 0;
        while (!watch.feed(block(0.0f), kChannels) && silentBlocks < 100)
            ++silentBlocks;
        QCOMPARE(silentBlocks + 1, silentBlocksNeeded);
    }

    void soundOrResetStartsTheHoldAgain_data()
    {
        QTest::addColumn<bool>("byReset");
        QTest::newRow("an audible block") << false;
        QTest::newRow("a reset (a note starts)") << true;
    }

    void soundOrResetStartsTheHoldAgain()
    {
        QFETCH(bool, byReset);

        SilenceWatch watch(kHoldFrames);
        for (int i = 0; i < 9; ++i)
            QVERIFY(!watch.feed(block(0.0f), kChannels));
        if (byReset)
            watch.reset();
        else
            QVERIFY(!watch.feed(block(0.5f, kBlockFrames - 1), kChannels));
        for (int i = 0; i < 9; ++i)
            QVERIFY2(!watch.feed(block(0.0f), kChannels), qPrintable(QString("block %1").arg(i)));
        QVERIFY(watch.feed(block(0.0f), kChannels));
    }

    // The stream rests from the start, wakes for a note, plays its whole tail and rests
    // once the tail stayed inaudible for the hold; a note during the tail keeps it awake.
    void streamRestsOnlyAfterAnInaudibleHold_data()
    {
        QTest::addColumn<QString>("script"); // n: note; a: audible block; s: silent block
        QTest::addColumn<int>("wakes");
        QTest::addColumn<int>("rests");
        QTest::addColumn<bool>("restingAtEnd");

        QTest::newRow("no note: never woken") << "ssssssssssss" << 0 << 0 << true;
        QTest::newRow("note, tail, hold: rests") << "naaaassssssssss" << 1 << 1 << true;
        QTest::newRow("note, tail, hold not over") << "naaaasssssssss" << 1 << 0 << false;
        QTest::newRow("note again during the hold") << "naassssssnssssssssss" << 1 << 1 << true;
        QTest::newRow("second note after a rest wakes again")
            << "nassssssssssnassssssssss" << 2 << 2 << true;
        QTest::newRow("two notes before any block") << "nnaassssssssss" << 1 << 1 << true;
        QTest::newRow("a note keeps the hold from running out")
            << "nsssssssssnsssssssss" << 1 << 0 << false;
    }

    void streamRestsOnlyAfterAnInaudibleHold()
    {
        QFETCH(QString, script);
        QFETCH(int, wakes);
        QFETCH(int, rests);
        QFETCH(bool, restingAtEnd);

        FakeStream stream;
        QuietWhenSilent quiet(stream, SilenceWatch(kHoldFrames));
        QVERIFY(quiet.isResting());
        const std::vector<float> audible = block(dBFS(-60));
        const std::vector<float> silent = block(0.0f);
        for (const QChar step : script) {
            if (step == 'n') {
                quiet.noteStarting();
                QVERIFY(!stream.resting);
            } else if (!stream.resting) { // a resting stream asks for no block
                quiet.blockRendered(step == 'a' ? audible : silent, kChannels);
            }
            QCOMPARE(quiet.isResting(), stream.resting);
        }
        QCOMPARE(stream.wakes, wakes);
        QCOMPARE(stream.rests, rests);
        QCOMPARE(quiet.isResting(), restingAtEnd);
    }

    // A block the stream had asked for before it rested does not wake it nor count.
    void blocksWhileRestingAreIgnored()
    {
        FakeStream stream;
        QuietWhenSilent quiet(stream, SilenceWatch(kHoldFrames));
        quiet.blockRendered(block(0.5f), kChannels);
        QVERIFY(quiet.isResting());
        QCOMPARE(stream.rests + stream.wakes, 0);

        quiet.noteStarting();
        quiet.blockRendered(block(0.5f), kChannels);
        QVERIFY(quiet.firstBlockSinceWaking());
        quiet.blockRendered(block(0.5f), kChannels);
        QVERIFY(!quiet.firstBlockSinceWaking());
    }
};

QTEST_GUILESS_MAIN(TestSilenceWatch)
#include "test_silence_watch.moc"

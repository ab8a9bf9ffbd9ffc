// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The FluidSynth output heard through offline rendering with the system's SoundFont, and its
// silent failures.

#include "sound/fluid_synth_output.h"
#include "sound/midi_voice.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryFile>
#include <QTimer>
#include <QTest>

#include <cmath>
#include <cstdio>
#include <unistd.h>
#include <chrono>
#include <thread>
#include <vector>

using namespace vonel;

namespace {

constexpr double kSampleRate = 48000;
// A note at full velocity sounds far above this (about -25 dBFS); silence is far below.
constexpr double kAudibleRms = 0.005;
constexpr const char* kNoSoundFont =
    "no General MIDI SoundFont could be loaded: scripts/install-deps.sh installs one";

struct Loudness {
    double left = 0;  // RMS
    double right = 0; // RMS
};

Loudness render(FluidSynthOutput& output, double seconds)
{
    const int frames = static_cast<int>(seconds * kSampleRate);
    std::vector<float> left(frames), right(frames);
    if (!output.render(frames, left.data(), right.data()))
        return {};
    double sumLeft = 0, sumRight = 0;
    for (int i = 0; i < frames; ++i) {
        sumLeft += double(left[i]) * left[i];
        sumRight += double(right[i]) * right[i];
    }
    return {std::sqrt(sumLeft / frames), std::sqrt(sumRight / frames)};
}

double decibelsAbove(double louder, double quieter)
{
    return 20 * std::log10(louder / std::max(quieter, 1e-12));
}

// What the process writes on its standard output and error while it lives.
class ConsoleCapture {
public:
    ConsoleCapture()
    {
        std::fflush(stdout);
        std::fflush(stderr);
        file_ = std::tmpfile();
        savedOut_ = dup(STDOUT_FILENO);
        savedErr_ = dup(STDERR_FILENO);
        dup2(fileno(file_), STDOUT_FILENO);
        dup2(fileno(file_), STDERR_FILENO);
    }
    ~ConsoleCapture() { restore(); }

    QByteArray text()
    {
        restore();
        QByteArray content;
        std::rewind(file_);
        char buffer[512];
        size_t read = 0;
        while ((read = std::fread(buffer, 1, sizeof buffer, file_)) > 0)
            content.append(buffer, qsizetype(read));
        return content;
    }

private:
    void restore()
    {
        if (savedOut_ < 0)
            return;
        std::fflush(stdout);
        std::fflush(stderr);
        dup2(savedOut_, STDOUT_FILENO);
        dup2(savedErr_, STDERR_FILENO);
        ::close(savedOut_);
        ::close(savedErr_);
        savedOut_ = savedErr_ = -1;
    }

    std::FILE* file_ = nullptr;
    int savedOut_ = -1;
    int savedErr_ = -1;
};

// Everything the program does with its voice, on an output that may be silent.
void useLikeTheProgram(FluidSynthOutput& output)
{
    MidiVoice voice(output);
    voice.OpenMidiVoice();
    for (int16_t note : {36, 60, 83, 59})
        voice.PlayNote(note);
    output.sendShortMessage(0x2000E0); // a pitch bend, and a malformed message
    output.sendShortMessage(0xFFFFFF80);
    output.waitUntilReady();
    voice.PlayNote(48);
    voice.CloseMidiVoice();
}

} // namespace

class TestFluidSynthOutput : public QObject {
    Q_OBJECT

private slots:
    void notesSoundOnTheirSideOfMiddleC_data()
    {
        QTest::addColumn<int>("note");
        QTest::addColumn<bool>("onTheLeft");

        QTest::newRow("36, lowest key") << 36 << true;
        QTest::newRow("48") << 48 << true;
        QTest::newRow("59, last bass note") << 59 << true;
        QTest::newRow("60, middle C") << 60 << false;
        QTest::newRow("72") << 72 << false;
        QTest::newRow("83, highest key") << 83 << false;
    }

    // The piano's samples are stereo pairs: a Pan controller alone leaves the far side only
    // about 6 dB down. The voice's pans must put each note wholly on its side.
    void notesSoundOnTheirSideOfMiddleC()
    {
        QFETCH(int, note);
        QFETCH(bool, onTheLeft);

        FluidSynthOutput output(FluidSynthConfig::offline());
        MidiVoice voice(output);
        voice.OpenMidiVoice();
        // Sent while the SoundFont still loads: kept and played once it has.
        voice.PlayNote(static_cast<int16_t>(note));
        QVERIFY2(output.waitUntilReady(), kNoSoundFont);

        const Loudness loudness = render(output, 0.5);
        const double near = onTheLeft ? loudness.left : loudness.right;
        const double far = onTheLeft ? loudness.right : loudness.left;
        QVERIFY2(near > kAudibleRms, qPrintable(QString("RMS %1").arg(near)));
        QVERIFY2(decibelsAbove(near, far) >= 20,
                 qPrintable(QString("far side only %1 dB down").arg(decibelsAbove(near, far))));
    }

    void noteOffSilences_data()
    {
        QTest::addColumn<bool>("sendNoteOff");
        QTest::addColumn<bool>("silenced");

        QTest::newRow("note off") << true << true;
        QTest::newRow("no note off: the piano still sounds") << false << false;
    }

    void noteOffSilences()
    {
        QFETCH(bool, sendNoteOff);
        QFETCH(bool, silenced);

        FluidSynthOutput output(FluidSynthConfig::offline());
        MidiVoice voice(output);
        voice.OpenMidiVoice();
        voice.PlayNote(48);
        QVERIFY2(output.waitUntilReady(), kNoSoundFont);
        render(output, 0.3);
        const Loudness before = render(output, 0.1);
        if (sendNoteOff)
            output.sendShortMessage(0x003080); // Note Off, channel 1, note 48
        render(output, 0.5);
        const Loudness after = render(output, 0.1);

        const double drop = decibelsAbove(before.left, after.left);
        QVERIFY2((drop >= 40) == silenced, qPrintable(QString("dropped %1 dB").arg(drop)));
    }

    void channelsSoundWithoutSetUp_data()
    {
        QTest::addColumn<QList<uint>>("messages");
        QTest::addColumn<bool>("audible");

        // Note On: status 0x90 + channel, key, velocity 100.
        QTest::newRow("channel 3, no program change: the piano")
            << QList<uint>{0x643C92} << true;
        QTest::newRow("channel 10, no program change: the drum kit's snare")
            << QList<uint>{0x642699} << true;
        // The piano has key 100, the standard kit has nothing there: the kit, not the piano.
        QTest::newRow("channel 10, no program change: no drum on key 100")
            << QList<uint>{0x646499} << false;
        QTest::newRow("channel 4 after a program change to the violin")
            << QList<uint>{0x28C3, 0x644C93} << true;
        QTest::newRow("channel 16 after its bank select and volume")
            << QList<uint>{0x0000BF, 0x7F07BF, 0x643C9F} << true;
    }

    // The SoundFont loads without choosing instruments; a channel must still play what a
    // General MIDI synthesizer plays on it, whatever its first message.
    void channelsSoundWithoutSetUp()
    {
        QFETCH(QList<uint>, messages);
        QFETCH(bool, audible);

        FluidSynthOutput output(FluidSynthConfig::offline());
        output.open();
        for (uint message : messages)
            output.sendShortMessage(message);
        QVERIFY2(output.waitUntilReady(), kNoSoundFont);

        const Loudness loudness = render(output, 0.3);
        QVERIFY2((loudness.left + loudness.right > kAudibleRms) == audible,
                 qPrintable(QString("RMS %1 / %2").arg(loudness.left).arg(loudness.right)));
    }

    // The sound waits for the caller's event loop to be idle before it starts, so that it
    // does not slow the window's first paint; messages sent meanwhile are kept.
    void startWaitsForAnIdleEventLoop()
    {
        FluidSynthConfig config = FluidSynthConfig::offline();
        config.startAtLatestMs = 600'000; // only an idle moment starts it here
        FluidSynthOutput output(config);
        MidiVoice voice(output);
        voice.OpenMidiVoice();
        voice.PlayNote(48);
        std::this_thread::sleep_for(std::chrono::milliseconds(300)); // far longer than a start
        QVERIFY(!output.isSounding());

        QEventLoop loop; // blocks when idle, as the program's does
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (output.isSounding())
                loop.quit();
        });
        poll.start(10);
        QTimer::singleShot(20000, &loop, &QEventLoop::quit);
        loop.exec();
        QVERIFY(output.isSounding());
        QVERIFY(render(output, 0.3).left > kAudibleRms);
    }

    // A caller that never runs its event loop still gets its sound, when its time is up.
    void startComesAtLatestWithoutAnEventLoop()
    {
        FluidSynthConfig config = FluidSynthConfig::offline();
        config.startAtLatestMs = 200;
        FluidSynthOutput output(config);
        MidiVoice voice(output);
        voice.OpenMidiVoice();
        voice.PlayNote(48);
        for (int waited = 0; waited < 20000 && !output.isSounding(); waited += 10)
            std::this_thread::sleep_for(std::chrono::milliseconds(10)); // no event processed
        QVERIFY(output.isSounding());
        QVERIFY(render(output, 0.3).left > kAudibleRms);
    }

    // Closed before its start, the output neither waits for it nor starts afterwards.
    void closeBeforeTheStartCancelsIt()
    {
        FluidSynthConfig config = FluidSynthConfig::offline();
        config.startAtLatestMs = 600'000;
        FluidSynthOutput output(config);
        output.open();
        QElapsedTimer closing;
        closing.start();
        output.close();
        QVERIFY2(closing.elapsed() < 10'000, "close waited for the start");

        QEventLoop loop; // idle moments that would start a pending start
        QTimer::singleShot(300, &loop, &QEventLoop::quit);
        loop.exec();
        QVERIFY(!output.isSounding());

        output.open(); // and a new open starts afresh
        QVERIFY2(output.waitUntilReady(), kNoSoundFont);
    }

    void closeThenReopen()
    {
        FluidSynthOutput output(FluidSynthConfig::offline());
        output.close(); // as the voice does on the still-closed output
        QVERIFY(!output.isSounding());

        MidiVoice voice(output);
        voice.OpenMidiVoice();
        QVERIFY2(output.waitUntilReady(), kNoSoundFont);
        voice.CloseMidiVoice();
        QVERIFY(!output.isSounding());
        voice.PlayNote(48); // after close: a no-op
        QCOMPARE(render(output, 0.1).left, 0.0);

        voice.OpenMidiVoice();
        voice.PlayNote(48);
        QVERIFY(output.waitUntilReady());
        QVERIFY(render(output, 0.3).left > kAudibleRms);
    }

    void soundFontLookup_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<bool>("systemSoundFontsAfter");
        QTest::addColumn<bool>("sounds");

        for (const char* first : {"missing", "not a SoundFont", "truncated SoundFont"}) {
            QTest::addRow("%s only", first) << QString(first) << false << false;
            QTest::addRow("%s, then the system's", first) << QString(first) << true << true;
        }
    }

    void soundFontLookup()
    {
        QFETCH(QString, first);
        QFETCH(bool, systemSoundFontsAfter);
        QFETCH(bool, sounds);

        FluidSynthConfig config = FluidSynthConfig::offline();
        const std::vector<std::string> system = config.soundFonts;

        QTemporaryFile bad;
        QVERIFY(bad.open());
        if (first == "not a SoundFont") {
            bad.write("RIFF, but nothing of a SoundFont in here");
        } else if (first == "truncated SoundFont") {
            QFile whole;
            for (auto path = system.rbegin(); path != system.rend(); ++path)
                if (QFile::exists(QString::fromStdString(*path)))
                    whole.setFileName(QString::fromStdString(*path));
            QVERIFY2(whole.open(QIODevice::ReadOnly), kNoSoundFont);
            bad.write(whole.read(64 * 1024));
        }
        bad.flush();
        const std::string badPath =
            first == "missing" ? "/nonexistent/vonel/missing.sf2" : bad.fileName().toStdString();

        config.soundFonts = {badPath};
        if (systemSoundFontsAfter)
            config.soundFonts.insert(config.soundFonts.end(), system.begin(), system.end());

        FluidSynthOutput output(config);
        ConsoleCapture console;
        MidiVoice voice(output);
        voice.OpenMidiVoice();
        voice.PlayNote(48);
        const bool ready = output.waitUntilReady();
        const Loudness loudness = render(output, 0.3);
        voice.CloseMidiVoice();
        QCOMPARE(console.text(), QByteArray());

        QCOMPARE(ready, sounds);
        QCOMPARE(loudness.left > kAudibleRms, sounds);
    }

    void failingAudioDriversLeaveASilentOutput()
    {
        FluidSynthConfig config = FluidSynthConfig::system();
        config.audioDrivers = {
            {"vonel-no-such-driver", "default", 128, 3},
            {"alsa", "vonel-no-such-device", 128, 3}, // ALSA itself would complain aloud
        };
        FluidSynthOutput output(config);
        ConsoleCapture console;
        output.open();
        const bool ready = output.waitUntilReady();
        const std::string driver = output.audioDriver();
        const double buffering = output.buffering().seconds();
        useLikeTheProgram(output);
        QCOMPARE(console.text(), QByteArray());

        QVERIFY(!ready);
        QCOMPARE(driver, std::string());
        QCOMPARE(buffering, 0.0);
        float left = 1, right = 1;
        QVERIFY(!output.render(1, &left, &right));
    }

    void missingPieceLeavesASilentOutput_data()
    {
        QTest::addColumn<QString>("missing");
        QTest::newRow("SoundFont") << "SoundFont";
        QTest::newRow("FluidSynth library") << "library";
        QTest::newRow("FluidSynth library by path") << "library path";
    }

    void missingPieceLeavesASilentOutput()
    {
        QFETCH(QString, missing);
        FluidSynthConfig config = FluidSynthConfig::system();
        if (missing == "SoundFont")
            config.soundFonts = {"/nonexistent/vonel/missing.sf2"};
        else if (missing == "library")
            config.library = "libvonel-no-such-synthesizer.so.3";
        else
            config.library = "/nonexistent/vonel/libfluidsynth.so.3";
        FluidSynthOutput output(config);
        ConsoleCapture console;
        output.open();
        output.waitUntilReady();
        const std::string driver = output.audioDriver();
        useLikeTheProgram(output);
        QCOMPARE(console.text(), QByteArray());

        QVERIFY(!output.isSounding());
        QCOMPARE(driver, std::string()); // no audio device is taken for nothing
    }

    // ALSA's "null" device takes the sound on any machine, soundcard or not.
    void firstAudioDriverThatStartsIsUsedWithShortBuffering()
    {
        FluidSynthConfig config = FluidSynthConfig::system();
        AudioDriverChoice alsa;
        for (const AudioDriverChoice& choice : config.audioDrivers)
            if (choice.name == "alsa")
                alsa = choice;
        QCOMPARE(alsa.name, std::string("alsa"));
        alsa.device = "null";
        config.audioDrivers = {{"vonel-no-such-driver", "default", 128, 3}, alsa};

        FluidSynthOutput output(config);
        output.open();
        const bool ready = output.waitUntilReady();
        const std::string driver = output.audioDriver();
        const AudioBuffering buffering = output.buffering();
        output.close();

        QCOMPARE(driver, std::string("alsa"));
        QCOMPARE(buffering.periodFrames * buffering.periods, 384);
        QCOMPARE(buffering.sampleRate, kSampleRate);
        QVERIFY(buffering.seconds() <= 0.010);
        QVERIFY2(ready, kNoSoundFont);
    }
};

QTEST_GUILESS_MAIN(TestFluidSynthOutput)
#include "test_fluid_synth_output.moc"

// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The microphone's decisions on recorded piano notes (the General MIDI SoundFont's piano),
// noise, knocks, speech and silence: which keys are pressed, once each, and when nothing is.

#include "input/strike_detector.h"
#include "support/rendered_piano.h"

#include <QTest>

using namespace vonel;
using namespace vonel::testing;

Q_DECLARE_METATYPE(std::vector<vonel::testing::RenderedNote>)

namespace {

// A voiced note: Vonel itself sounds it, at that time.
struct Voiced {
    int midiNote = 0;
    double atMs = 0;
};

} // namespace

Q_DECLARE_METATYPE(std::vector<Voiced>)

class TestStrikeDetector : public QObject {
    Q_OBJECT

private:
    // The keys pressed for a sound fed as the capture feeds it, ten milliseconds at a time.
    QList<int> heard(const Samples& sound) const
    {
        StrikeDetector detector(*aubio_);
        QList<int> keys;
        for (std::size_t at = 0; at < sound.size(); at += 441)
            for (const Strike& s : detector.feed(sound.data() + at, std::min<std::size_t>(441, sound.size() - at)))
                keys.append(s.midiNote);
        return keys;
    }

    std::optional<AubioLibrary> aubio_;
    std::optional<PianoRenderer> piano_;

private slots:
    void initTestCase()
    {
        aubio_ = AubioLibrary::load(AubioLibrary::systemFileName());
        piano_ = PianoRenderer::open();
        if (!aubio_ || !piano_)
            QSKIP("aubio, FluidSynth or the General MIDI SoundFont is missing");
    }

    void pressesOncePerStrike_data()
    {
        QTest::addColumn<std::vector<RenderedNote>>("notes");
        QTest::addColumn<std::vector<Voiced>>("voiced");
        QTest::addColumn<double>("noiseBelowDb"); // pink noise this far below the notes; 0: none
        QTest::addColumn<QList<int>>("pressed");

        QTest::newRow("lowest C, soft") << std::vector<RenderedNote>{{36, 40, 300, 800}} << std::vector<Voiced>{} << 0.0
                                        << QList<int>{36};
        QTest::newRow("highest B, loud") << std::vector<RenderedNote>{{83, 120, 300, 800}} << std::vector<Voiced>{}
                                         << 0.0 << QList<int>{83};
        QTest::newRow("middle C and E, one press each")
            << std::vector<RenderedNote>{{60, 80, 300, 600}, {64, 80, 1100, 600}} << std::vector<Voiced>{} << 0.0
            << QList<int>{60, 64};
        QTest::newRow("a held note presses once") << std::vector<RenderedNote>{{48, 100, 300, 2500}}
                                                  << std::vector<Voiced>{} << 0.0 << QList<int>{48};
        QTest::newRow("same key again, a third of a second later")
            << std::vector<RenderedNote>{{67, 90, 300, 300}, {67, 90, 633, 300}} << std::vector<Voiced>{} << 0.0
            << QList<int>{67, 67};
        QTest::newRow("same key again while it rings")
            << std::vector<RenderedNote>{{67, 90, 300, 1200}, {67, 90, 633, 900}} << std::vector<Voiced>{} << 0.0
            << QList<int>{67, 67};
        QTest::newRow("a semitone up while the last key still rings")
            << std::vector<RenderedNote>{{60, 90, 300, 1200}, {61, 90, 800, 800}} << std::vector<Voiced>{} << 0.0
            << QList<int>{60, 61};
        QTest::newRow("a tone down while the last key still rings")
            << std::vector<RenderedNote>{{64, 90, 300, 1200}, {62, 90, 800, 800}} << std::vector<Voiced>{} << 0.0
            << QList<int>{64, 62};
        QTest::newRow("the octave above, just after")
            << std::vector<RenderedNote>{{45, 100, 300, 500}, {57, 100, 900, 600}} << std::vector<Voiced>{} << 0.0
            << QList<int>{45, 57};
        QTest::newRow("Vonel's own note is not a strike")
            << std::vector<RenderedNote>{{62, 100, 300, 800}} << std::vector<Voiced>{{62, 280}} << 0.0 << QList<int>{};
        QTest::newRow("a strike after Vonel's own note has died away")
            << std::vector<RenderedNote>{{62, 100, 300, 500}, {62, 100, 2100, 500}} << std::vector<Voiced>{{62, 280}}
            << 0.0 << QList<int>{62};
        QTest::newRow("another key after Vonel's note")
            << std::vector<RenderedNote>{{62, 100, 300, 400}, {55, 100, 900, 800}} << std::vector<Voiced>{{62, 280}}
            << 0.0 << QList<int>{55};
        QTest::newRow("E over a ringing C: their common root is no press")
            << std::vector<RenderedNote>{{60, 100, 300, 1500}, {64, 100, 800, 800}} << std::vector<Voiced>{} << 0.0
            << QList<int>{60};
        QTest::newRow("under pink noise 20 dB below") << std::vector<RenderedNote>{{40, 80, 300, 800}}
                                                       << std::vector<Voiced>{} << 20.0 << QList<int>{40};
        QTest::newRow("silence") << std::vector<RenderedNote>{} << std::vector<Voiced>{} << 0.0 << QList<int>{};
    }

    void pressesOncePerStrike()
    {
        QFETCH(std::vector<RenderedNote>, notes);
        QFETCH(std::vector<Voiced>, voiced);
        QFETCH(double, noiseBelowDb);
        QFETCH(QList<int>, pressed);

        double end = 1000;
        for (const RenderedNote& n : notes)
            end = std::max(end, n.startMs + n.holdMs + 1000);
        Samples sound = piano_->render(notes, end);
        if (noiseBelowDb > 0)
            sound = mixed(sound, pinkNoise(end, levelDb(sound, true) - noiseBelowDb));

        StrikeDetector detector(*aubio_);
        QList<int> heard;
        // Fed as the capture delivers it, ten milliseconds at a time, Vonel's notes told when due.
        const std::size_t block = 441;
        for (std::size_t at = 0; at < sound.size(); at += block) {
            for (const Voiced& v : voiced)
                if (v.atMs >= detector.timeMs() && v.atMs < detector.timeMs() + 10)
                    detector.ownVoice(v.midiNote, v.atMs - detector.timeMs());
            for (const Strike& s : detector.feed(sound.data() + at, std::min(block, sound.size() - at)))
                heard.append(s.midiNote);
        }
        // One pitch is heard at a time: right after the onset, the pitch window still holds the
        // key that rings on; a neighbour struck over it is not taken for that key, but missed.
        QEXPECT_FAIL("a semitone up while the last key still rings", "a limit known: missed", Continue);
        QEXPECT_FAIL("a tone down while the last key still rings", "a limit known: missed", Continue);
        QCOMPARE(heard, pressed);
    }

    void speechPressesNothing_data()
    {
        QTest::addColumn<QStringList>("voice"); // espeak-ng's voice, then its options
        QTest::addColumn<QString>("text");
        QTest::newRow("French") << QStringList{"fr"}
                                << QStringLiteral("Bonjour, je m'appelle Vonel. Aujourd'hui nous allons lire les notes.");
        QTest::newRow("English, a woman's voice")
            << QStringList{"en+f3"} << QStringLiteral("Hello, my name is Vonel. Today we will read the notes on the staff.");
        QTest::newRow("French, high and fast")
            << QStringList{"fr+f4", "-p", "85", "-s", "190"} << QStringLiteral("Do, ré, mi, fa, sol, la, si.");
        QTest::newRow("whispered") << QStringList{"en+whisper"} << QStringLiteral("Listen to the music, then sing.");
    }

    void speechPressesNothing()
    {
        QFETCH(QStringList, voice);
        QFETCH(QString, text);
        const std::optional<Samples> words = speech(text, voice.front(), voice.mid(1));
        if (!words) {
            if (qEnvironmentVariable("CI") == QLatin1String("true"))
                QFAIL("espeak-ng is missing: scripts/install-deps.sh installs it");
            QSKIP("espeak-ng is missing");
        }
        QEXPECT_FAIL("English, a woman's voice",
                     "a limit known: two of its vowels start, hold and swell as a string struck does, their "
                     "partials too weak to be read",
                     Continue);
        QCOMPARE(heard(*words), QList<int>{});
    }

    // A tone struck from silence and dying away as a string does, its partials stretched as a
    // string's or exact multiples as a voice's or an organ's.
    void exactlyHarmonicTonesAreNoString_data()
    {
        QTest::addColumn<int>("note");
        QTest::addColumn<double>("stiffness");
        QTest::addColumn<QList<int>>("pressed");
        QTest::newRow("a string's G3") << 55 << 0.0003 << QList<int>{55};
        QTest::newRow("an organ's G3") << 55 << 0.0 << QList<int>{};
        QTest::newRow("a string's E4") << 64 << 0.0004 << QList<int>{64};
        QTest::newRow("an organ's E4") << 64 << 0.0 << QList<int>{};
    }

    void exactlyHarmonicTonesAreNoString()
    {
        QFETCH(int, note);
        QFETCH(double, stiffness);
        QFETCH(QList<int>, pressed);
        const Samples sound = mixed(partialsTone(note, stiffness, 0, 16, 300, 1200, 20), pinkNoise(1200, -70, 9));
        QCOMPARE(heard(sound), pressed);
    }

    // A stream that stutters on a busy machine fills its gaps with silence: regular gaps make
    // a pitch of their own, that of a low key. Middle C heard so presses nothing, rather than
    // a key two octaves below.
    void stutteringStreamPressesNothing_data()
    {
        QTest::addColumn<double>("everyMs");
        QTest::addColumn<double>("gapMs");
        QTest::newRow("3 ms gaps every 15.3 ms (the period of C2)") << 15.3 << 3.0;
        QTest::newRow("2 ms gaps every 12.1 ms (the period of E2)") << 12.1 << 2.0;
        QTest::newRow("5 ms gaps every 10 ms") << 10.0 << 5.0;
    }

    void stutteringStreamPressesNothing()
    {
        QFETCH(double, everyMs);
        QFETCH(double, gapMs);
        Samples sound = piano_->render({{60, 90, 300, 600}}, 1200);
        const auto every = static_cast<std::size_t>(everyMs * kRenderRate / 1000);
        const auto gap = static_cast<std::size_t>(gapMs * kRenderRate / 1000);
        for (std::size_t i = 0; i < sound.size(); ++i)
            if (i % every < gap)
                sound[i] = 0;
        QCOMPARE(heard(sound), QList<int>{});
    }

    void knocksPressNothing_data()
    {
        QTest::addColumn<double>("decayMs");
        QTest::addColumn<double>("lowPassHz");
        QTest::addColumn<double>("toneHz");
        QTest::newRow("a door") << 250.0 << 300.0 << 110.0;
        QTest::newRow("a metronome's tick") << 8.0 << 0.0 << 2000.0;
        QTest::newRow("a metronome's tock") << 40.0 << 2000.0 << 700.0;
    }

    void knocksPressNothing()
    {
        QFETCH(double, decayMs);
        QFETCH(double, lowPassHz);
        QFETCH(double, toneHz);
        const Samples sound = mixed(knocks(8000, 500, decayMs, lowPassHz, toneHz, -12, 5), pinkNoise(8000, -60, 6));
        QCOMPARE(heard(sound), QList<int>{});
    }

    void noiseAlonePressesNothing()
    {
        StrikeDetector detector(*aubio_);
        // Noise that comes and goes, as a door or a fan would: loud bursts over quiet.
        Samples sound = pinkNoise(10000, -50, 3);
        const Samples bursts = pinkNoise(10000, -15, 4);
        for (std::size_t i = 0; i < sound.size(); ++i)
            if ((i / 22050) % 3 == 1)
                sound[i] += bursts[i];
        QCOMPARE(detector.feed(sound.data(), sound.size()).size(), std::size_t{0});
    }
};

QTEST_GUILESS_MAIN(TestStrikeDetector)
#include "test_strike_detector.moc"

// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The rules that turn the detectors' observations into strikes, on frames written out by
// hand; and one press for a strike heard by the microphone and sent by MIDI at once.

#include "input/strike_merge.h"
#include "input/strike_rules.h"

#include <QTest>

using namespace vonel;

namespace {

// One hop is 256 samples at 44100 Hz, about 5.805 ms. Every hand-written frame below is spaced by
// it.
constexpr double kHopMs = 256 * 1000.0 / 44100;

// The pitch detector hears a new sound's pitch only once it fills most of its window: the
// frames of the first few hops after an onset hold no pitch yet.
constexpr int kPitchLateHops = 4;

// Frames of a sound: quiet before `onsetMs`, then the attack with no pitch yet, then `pitches`
// one per hop at `levelDb`, the onset reported a few hops late as the detector does.
std::vector<HeardFrame> sound(double onsetMs, std::vector<float> pitches, float levelDb = -20, float confidence = 0.95f)
{
    std::vector<HeardFrame> frames;
    double t = 0;
    // Quiet frames have no pitch, zero confidence and -80 dB, one per hop until the first hop at
    // or past onsetMs. For onsetMs 200 that makes 35 frames, and the next frame falls at about
    // 203.2 ms.
    for (; t < onsetMs; t += kHopMs)
        frames.push_back({t, false, 0, 0, 0, -80});
    // pitches is taken by value, so the kPitchLateHops leading zeros stand for the attack without
    // touching the caller's vector.
    pitches.insert(pitches.begin(), kPitchLateHops, 0.0f);
    for (std::size_t i = 0; i < pitches.size(); ++i, t += kHopMs)
        frames.push_back({t, i == 5, onsetMs, pitches[i], pitches[i] > 0 ? confidence : 0, levelDb});
    return frames;
}

// Feeds the frames to rules in time order and keeps the note of each strike returned. rules keeps
// state between frames, so each case passes a fresh one.
QList<int> strikes(StrikeRules& rules, const std::vector<HeardFrame>& frames)
{
    QList<int> notes;
    for (const HeardFrame& f : frames)
        if (std::optional<Strike> s = rules.frame(f))
            notes.append(s->midiNote);
    return notes;
}

std::vector<float> steady(float pitch, int count) { return std::vector<float>(static_cast<std::size_t>(count), pitch); }

} // namespace

class TestStrikeRules : public QObject {
    Q_OBJECT

private slots:
    void decides_data()
    {
        QTest::addColumn<std::vector<float>>("pitches");
        QTest::addColumn<float>("levelDb");
        QTest::addColumn<float>("confidence");
        QTest::addColumn<QList<int>>("pressed");

        // 60.05 is read as key 60, a twentieth of a semitone out.
        QTest::newRow("steady note") << steady(60.05f, 40) << -20.0f << 0.95f << QList<int>{60};
        // 59.7 is 0.3 semitone from 60, inside a third of a semitone, so it still counts as key
        // 60.
        QTest::newRow("out of tune by less than a third of a semitone")
            << steady(59.7f, 40) << -20.0f << 0.95f << QList<int>{60};
        QTest::newRow("between two notes") << steady(60.5f, 40) << -20.0f << 0.95f << QList<int>{};
        QTest::newRow("wavering between two octaves")
            << std::vector<float>{48, 60, 48, 60, 48, 60, 48, 60, 48, 60, 48, 60, 48, 60} << -20.0f << 0.95f
            << QList<int>{};
        // Rises 0.2 semitone a hop, 1.6 semitones over the row.
        QTest::newRow("gliding like a voice")
            << std::vector<float>{57.7f, 57.9f, 58.1f, 58.3f, 58.5f, 58.7f, 58.9f, 59.1f, 59.3f} << -20.0f << 0.95f
            << QList<int>{};
        // A first pitch an octave up (72.1) is followed by a steady 48. The key expected is the
        // one that settles, not the first one read.
        QTest::newRow("octave settles after the attack")
            << std::vector<float>{0, 72.1f, 48.1f, 48.0f, 48.0f, 48.0f, 48.0f, 48.0f} << -20.0f << 0.95f
            << QList<int>{48};
        // A glide of 0.1 semitone in four hops: steady enough for a string in the middle, not in
        // the bass, where a string holds its pitch closer and the partials cannot tell a voice.
        const auto slowGlide = [](float from) {
            std::vector<float> pitches;
            // 0.025 semitone a hop, so 0.1 every four hops. Over 40 hops the pitch drifts 0.975
            // semitone, yet the middle row still expects key 60.
            for (int i = 0; i < 40; ++i)
                pitches.push_back(from + 0.025f * static_cast<float>(i));
            return pitches;
        };
        QTest::newRow("a slow glide in the middle") << slowGlide(59.9f) << -20.0f << 0.95f << QList<int>{60};
        QTest::newRow("a slow glide in the bass") << slowGlide(39.9f) << -20.0f << 0.95f << QList<int>{};
        // Each hop stays within 0.03 semitone of 40, far steadier than the slow glide, so the bass
        // accepts it.
        QTest::newRow("a low string, steady")
            << std::vector<float>{40.01f, 40.02f, 40.0f, 40.03f, 40.02f, 40.01f, 40.02f} << -20.0f << 0.95f
            << QList<int>{40};
        // 35 and 84 are refused, while the detector tests expect 36 and 83 to be pressed.
        QTest::newRow("below the keyboard") << steady(35, 40) << -20.0f << 0.95f << QList<int>{};
        QTest::newRow("above the keyboard") << steady(84, 40) << -20.0f << 0.95f << QList<int>{};
        QTest::newRow("too quiet") << steady(60, 40) << -75.0f << 0.95f << QList<int>{};
        QTest::newRow("not periodic") << steady(60, 40) << -20.0f << 0.2f << QList<int>{};
    }

    void decides()
    {
        QFETCH(std::vector<float>, pitches);
        QFETCH(float, levelDb);
        QFETCH(float, confidence);
        QFETCH(QList<int>, pressed);
        StrikeRules rules;
        // The onset comes at 200 ms after quiet frames, so the rows differ only in pitches, level
        // and confidence.
        QCOMPARE(strikes(rules, sound(200, pitches, levelDb, confidence)), pressed);
    }

    // A string struck or a voice: what the detectors hear before the onset (a pitch, or none,
    // at a level), then after it one pitch and one level per hop, the attack's first hops first.
    void stringOrVoice_data()
    {
        QTest::addColumn<float>("pitchBefore");
        QTest::addColumn<float>("glideBefore"); // semitones a hop
        QTest::addColumn<float>("levelBefore");
        QTest::addColumn<std::vector<float>>("pitches");
        QTest::addColumn<std::vector<float>>("levels");
        QTest::addColumn<QList<int>>("pressed");

        // Four pitchless hops, as many as kPitchLateHops, so the onset flag at index 5 falls on
        // the second pitched hop.
        const std::vector<float> attack = {0, 0, 0, 0};
        const auto then = [](std::vector<float> first, const std::vector<float>& next) {
            first.insert(first.end(), next.begin(), next.end());
            return first;
        };
        // 4 attack hops plus 12 at 60.1 make 16 hops, the length every levels vector must match.
        const std::vector<float> struck = then(attack, steady(60.1f, 12));
        // Holds -20 dB for four hops, then falls 0.5 dB a hop to -26.
        const std::vector<float> dying = {-20, -20, -20, -20, -20.5f, -21, -21.5f, -22, -22.5f, -23, -23.5f, -24,
                                          -24.5f, -25, -25.5f, -26};
        QTest::newRow("a string struck in silence") << 0.0f << 0.0f << -80.0f << struck << dying << QList<int>{60};
        // Same pitches as the struck string. Only the level differs, climbing 25 dB through the
        // attack instead of starting at full level.
        QTest::newRow("a voice swelling into its vowel")
            << 0.0f << 0.0f << -80.0f << struck
            << std::vector<float>{-45, -40, -34, -28, -20, -20, -20, -20, -20, -20, -20, -20, -20, -20, -20, -20}
            << QList<int>{};
        // The level swings 7 dB every other hop after the attack instead of decaying.
        QTest::newRow("a voice's pulses")
            << 0.0f << 0.0f << -80.0f << struck
            << std::vector<float>{-20, -20, -20, -20, -20, -27, -20, -27, -20, -27, -20, -27, -20, -27, -20, -27}
            << QList<int>{};
        // The pitch climbs 0.06 semitone a hop, from 59.7 through 60 to 60.36.
        QTest::newRow("a voice gliding through the note")
            << 0.0f << 0.0f << -80.0f
            << then(attack, {59.7f, 59.76f, 59.82f, 59.88f, 59.94f, 60.0f, 60.06f, 60.12f, 60.18f, 60.24f, 60.3f, 60.36f})
            << dying << QList<int>{};
        QTest::newRow("a voice heard from its onset on: it was there before")
            << 0.0f << 0.0f << -80.0f << steady(60.1f, 16) << dying << QList<int>{};
        // Before the onset, the pitch rises 0.04 semitone a hop to 59.3 at -28 dB, so the sound
        // was already going on.
        QTest::newRow("a voice going on through a consonant")
            << 59.3f << 0.04f << -28.0f << struck << dying << QList<int>{};
        // The same key already rings at -30 dB, so the rise to -20 dB is 10 dB and makes a new
        // strike. The next row's 2 dB rise does not.
        QTest::newRow("the key ringing, struck again") << 60.1f << 0.0f << -30.0f << struck << dying
                                                       << QList<int>{60};
        QTest::newRow("the key ringing, hardly louder after the onset")
            << 60.1f << 0.0f << -22.0f << struck << dying << QList<int>{};
        // The five hops still at 60.1 include the onset flag at index 5. The row expects no press
        // at all.
        QTest::newRow("a neighbour struck over the key ringing: read as that key at first")
            << 60.1f << 0.0f << -30.0f << then(steady(60.1f, 5), steady(61.1f, 11)) << dying << QList<int>{};
        // The key below rings 40 dB under the new sound, so the step counts. In the next row it is
        // only 1 dB under, and the step does not count.
        QTest::newRow("a scale: the key below still ringing, quieter")
            << 59.1f << 0.0f << -60.0f << struck << dying << QList<int>{60};
        QTest::newRow("a voice stepping up a semitone, as loud")
            << 59.1f << 0.0f << -21.0f << struck << dying << QList<int>{};
        // Levels alternate by about 4.5 dB, but each pair falls 0.5 dB lower. The voice's pulses,
        // by contrast, return to -20 every time.
        QTest::newRow("a low string's hops beating with its period")
            << 0.0f << 0.0f << -80.0f << struck
            << std::vector<float>{-20, -20, -20, -20, -20, -24.5f, -20.5f, -25, -21, -25.5f, -21.5f, -26, -22, -26.5f, -22.5f, -27}
            << QList<int>{60};
        QTest::newRow("another key over one ringing") << 55.0f << 0.0f << -35.0f << struck << dying
                                                      << QList<int>{60};
    }

    void stringOrVoice()
    {
        QFETCH(float, pitchBefore);
        QFETCH(float, glideBefore);
        QFETCH(float, levelBefore);
        QFETCH(std::vector<float>, pitches);
        QFETCH(std::vector<float>, levels);
        QFETCH(QList<int>, pressed);
        // Each pitch pairs with the level at the same index.
        QCOMPARE(pitches.size(), levels.size());
        std::vector<HeardFrame> frames;
        // The onset falls after 40 hops of the sound before it, about 232.2 ms.
        const double onsetMs = 40 * kHopMs;
        for (int i = 0; i < 40; ++i) {
            // The hop just before the onset (i = 39) has exactly pitchBefore, and each earlier hop
            // is glideBefore lower. For example, 59.3 with 0.04 gives 57.74 at i = 0.
            const float pitch = pitchBefore > 0 ? pitchBefore + glideBefore * static_cast<float>(i - 39) : 0;
            frames.push_back({i * kHopMs, false, 0, pitch, pitch > 0 ? 0.95f : 0, levelBefore});
        }
        for (std::size_t i = 0; i < pitches.size(); ++i)
            frames.push_back({onsetMs + static_cast<double>(i) * kHopMs, i == 5, onsetMs, pitches[i],
                              pitches[i] > 0 ? 0.95f : 0, levels[i]});
        StrikeRules rules;
        QCOMPARE(strikes(rules, frames), pressed);
    }

    void interruptedSoundPressesNothing()
    {
        // A steady note whose every hop has a gap within its pitch window: its pitch is not sure.
        std::vector<HeardFrame> frames = sound(200, steady(60.05f, 40));
        // Every pitched frame, the onset's own frame included, is marked interrupted; the quiet
        // frames are not.
        for (HeardFrame& f : frames)
            f.interrupted = f.pitch > 0;
        StrikeRules rules;
        QCOMPARE(strikes(rules, frames), QList<int>{});
        // The same once the gaps are over.
        for (std::size_t i = frames.size() - 20; i < frames.size(); ++i)
            frames[i].interrupted = false;
        // A fresh StrikeRules keeps the first pass from carrying over. Of the 79 frames (35 quiet,
        // 44 after the onset), only the last 20 are cleared, so the flagged frame at index 40
        // stays interrupted and key 60 is still expected.
        StrikeRules again;
        QCOMPARE(strikes(again, frames), QList<int>{60});
    }

    void noOnsetNoPress()
    {
        // A note already ringing, or sung on and on, without an onset: nothing.
        StrikeRules rules;
        std::vector<HeardFrame> frames;
        // 200 hops of a steady 60 at -20 dB, with no onset flag and onsetMs 0.
        for (int i = 0; i < 200; ++i)
            frames.push_back({i * kHopMs, false, 0, 60.0f, 0.95f, -20});
        QCOMPARE(strikes(rules, frames), QList<int>{});
    }

    void rootBelowRingingNote_data()
    {
        QTest::addColumn<float>("ringing");
        QTest::addColumn<float>("heard");
        QTest::addColumn<QList<int>>("pressed");
        // These heard notes have a harmonic on the ringing note. 36's fourth harmonic is 24
        // semitones up, on 60, and 48's third is about 19 semitones up, on 67.
        QTest::newRow("two octaves below") << 60.0f << 36.0f << QList<int>{};
        QTest::newRow("an octave and a fifth below") << 67.0f << 48.0f << QList<int>{};
        // A third below lands on no such harmonic, and a note above the ringing one cannot be its
        // root. Both rows press.
        QTest::newRow("a third below: not an overtone") << 64.0f << 60.0f << QList<int>{60};
        QTest::newRow("above the ringing note") << 48.0f << 60.0f << QList<int>{60};
    }

    void rootBelowRingingNote()
    {
        QFETCH(float, ringing);
        QFETCH(float, heard);
        QFETCH(QList<int>, pressed);
        StrikeRules rules;
        std::vector<HeardFrame> frames;
        // 60 hops of the ringing note at -30 dB come before an onset at about 348.3 ms. The new
        // sound comes in 10 dB louder.
        for (int i = 0; i < 60; ++i)
            frames.push_back({i * kHopMs, false, 0, ringing, 0.95f, -30});
        const double onsetMs = 60 * kHopMs;
        for (int i = 0; i < 40; ++i)
            frames.push_back({onsetMs + i * kHopMs, i == 5, onsetMs, i < kPitchLateHops ? 0 : heard,
                              i < kPitchLateHops ? 0 : 0.95f, -20});
        QCOMPARE(strikes(rules, frames), pressed);
    }

    void soundGoingOnWhenListeningStarts()
    {
        StrikeRules rules;
        std::vector<HeardFrame> frames;
        for (int i = 0; i < 40; ++i)
            frames.push_back({i * kHopMs, i == 5, 0, 60.0f, 0.95f, -20});
        QCOMPARE(strikes(rules, frames), QList<int>{});
    }

    void noRiseNoPress()
    {
        // An onset in a sound as loud before it as after (a door, a voice running on).
        StrikeRules rules;
        std::vector<HeardFrame> frames = sound(200, steady(60, 40));
        for (HeardFrame& f : frames)
            f.levelDb = -20;
        QCOMPARE(strikes(rules, frames), QList<int>{});
    }

    void sameKeyAgain_data()
    {
        QTest::addColumn<double>("secondOnsetMs");
        QTest::addColumn<QList<int>>("pressed");
        // The second onset is 250 ms after the first, four strikes a second. In the next row it is
        // 100 ms after.
        QTest::newRow("four strikes a second") << 450.0 << QList<int>{60, 60};
        QTest::newRow("an onset detected twice in one strike") << 300.0 << QList<int>{60};
    }

    void sameKeyAgain()
    {
        QFETCH(double, secondOnsetMs);
        QFETCH(QList<int>, pressed);
        StrikeRules rules;
        std::vector<HeardFrame> frames = sound(200, steady(60, 20));
        for (HeardFrame& f : sound(secondOnsetMs, steady(60, 40))) {
            // Skips the second sound's frames up to the first sound's last frame, at about 336.7
            // ms, so frame times keep increasing.
            if (f.timeMs < frames.back().timeMs + 1)
                continue;
            f.levelDb = f.onsetMs > 0 ? -5 : f.levelDb; // louder than the first one rings
            frames.push_back(f);
        }
        QCOMPARE(strikes(rules, frames), pressed);
    }

    void ownVoice_data()
    {
        QTest::addColumn<int>("voicedNote");
        QTest::addColumn<double>("voicedMs");
        QTest::addColumn<QList<int>>("pressed");
        // Vonel's note is voiced at 180 ms, 20 ms before the onset at 200. The note itself and
        // both its octaves are taken as Vonel's.
        QTest::newRow("the note Vonel sounds") << 60 << 180.0 << QList<int>{};
        QTest::newRow("its octave below") << 48 << 180.0 << QList<int>{};
        QTest::newRow("its octave above") << 72 << 180.0 << QList<int>{};
        QTest::newRow("another note") << 62 << 180.0 << QList<int>{60};
        // Its sound reaching the microphone late: a sound stream waking for it on a busy machine.
        QTest::newRow("its sound arriving 1 s late") << 60 << -800.0 << QList<int>{};
        // Voiced at -2300 ms, the onset at 200 comes 2.5 s later and is still taken as Vonel's. At
        // -4000 ms the gap is 4.2 s, and the key is pressed.
        QTest::newRow("its sound arriving 2.5 s late") << 60 << -2300.0 << QList<int>{};
        QTest::newRow("long before") << 60 << -4000.0 << QList<int>{60};
    }

    void ownVoice()
    {
        QFETCH(int, voicedNote);
        QFETCH(double, voicedMs);
        QFETCH(QList<int>, pressed);
        StrikeRules rules;
        // Told before any frame is fed, with the time on the frames' clock.
        rules.ownVoice(voicedNote, voicedMs);
        QCOMPARE(strikes(rules, sound(200, steady(60, 40))), pressed);
    }

    void ownVoiceThenStruck_data()
    {
        QTest::addColumn<double>("voicedMs");
        QTest::addColumn<double>("secondOnsetMs");
        QTest::addColumn<QList<int>>("pressed");
        // The second, louder onset comes at 600, 1000 or 2000 ms. Only 2000, about 1.8 s after
        // Vonel's note, is expected to press.
        QTest::newRow("struck while Vonel's note rings") << 180.0 << 600.0 << QList<int>{};
        QTest::newRow("Vonel's note starting again, its stream stuttering") << 180.0 << 1000.0 << QList<int>{};
        QTest::newRow("struck once Vonel's note has died away") << 180.0 << 2000.0 << QList<int>{60};
        // Vonel's note is what arrived late; the key struck after it is the pianist's.
        QTest::newRow("Vonel's note late, then struck") << -800.0 << 2000.0 << QList<int>{60};
    }

    void ownVoiceThenStruck()
    {
        // Vonel sounds the note, the microphone hears it at 200 ms, then the key is struck.
        QFETCH(double, voicedMs);
        QFETCH(double, secondOnsetMs);
        QFETCH(QList<int>, pressed);
        StrikeRules rules;
        rules.ownVoice(60, voicedMs);
        std::vector<HeardFrame> frames = sound(200, steady(60, 20));
        for (HeardFrame& f : sound(secondOnsetMs, steady(60, 40))) {
            if (f.timeMs < frames.back().timeMs + 1)
                continue;
            f.levelDb = f.onsetMs > 0 ? -5 : f.levelDb; // louder than Vonel's note rings
            frames.push_back(f);
        }
        QCOMPARE(strikes(rules, frames), pressed);
    }

    void midiAndMicrophoneTogether_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<double>("apartMs");
        QTest::addColumn<int>("otherKey");
        QTest::addColumn<bool>("secondTaken");
        // The same key from the other source 90 or 40 ms apart is refused as one strike. 400 ms
        // apart, another key, or MIDI twice is taken.
        QTest::newRow("MIDI, then heard") << "midi" << 90.0 << 24 << false;
        QTest::newRow("heard, then MIDI") << "heard" << 40.0 << 24 << false;
        QTest::newRow("MIDI, heard long after") << "midi" << 400.0 << 24 << true;
        QTest::newRow("MIDI, another key heard") << "midi" << 90.0 << 28 << true;
        QTest::newRow("MIDI twice") << "midi" << 90.0 << 24 << true;
    }

    void midiAndMicrophoneTogether()
    {
        QFETCH(QString, first);
        QFETCH(double, apartMs);
        QFETCH(int, otherKey);
        QFETCH(bool, secondTaken);
        StrikeMerge merge;
        const bool midiFirst = first == QLatin1String("midi");
        // The first take, key 24 at 1000 ms, must be accepted by a fresh merge, whichever source
        // gives it.
        QVERIFY(midiFirst ? merge.takeMidi(24, 1000) : merge.takeHeard(24, 1000));
        const bool sameSource = QByteArray(QTest::currentDataTag()) == "MIDI twice";
        // The second take comes from the other source except in MIDI twice. There midiFirst and
        // sameSource are both true, so the condition is false and takeMidi runs again.
        const bool taken = (midiFirst != sameSource) ? merge.takeHeard(otherKey, 1000 + apartMs)
                                                     : merge.takeMidi(otherKey, 1000 + apartMs);
        QCOMPARE(taken, secondTaken);
    }
};

QTEST_GUILESS_MAIN(TestStrikeRules)
#include "test_strike_rules.moc"

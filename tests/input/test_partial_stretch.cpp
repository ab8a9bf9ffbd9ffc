// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A string told from a voice by its partials: tones made with partials exactly harmonic or
// stretched as a stiff string's are, read through the tracker's own spectrum.

#include "input/partial_stretch.h"
#include "input/pitch_tracker.h"
#include "support/rendered_piano.h"

#include <QTest>

#include <cmath>
#include <vector>

using namespace vonel;

namespace {

// A steady tone with 16 partials (up to 5 kHz read), as long as two pitch windows.
std::vector<float> tone(int midiNote, double stiffness, double offsetCents, int partials = 16)
{
    return vonel::testing::partialsTone(midiNote, stiffness, offsetCents, partials, 0, 100);
}

} // namespace

class TestPartialStretch : public QObject {
    Q_OBJECT

private:
    // Runs the whole sound through a fresh tracker, drops every frame it reports, and measures
    // only the spectrum the tracker holds once the feed ends. A new tracker per call keeps one
    // row's sound out of the next.
    std::optional<PartialStretch> measured(const std::vector<float>& sound, int midiNote)
    {
        PitchTracker tracker(*aubio_);
        tracker.feed(sound.data(), sound.size(), [](const HeardFrame&) {});
        return partialStretch(tracker.latestSpectrum(), midiNote);
    }
    // Same feed as measured, but returns a default StringStretchRule's verdict on that last
    // spectrum instead of the raw stretch and offset.
    bool soundsLikeString(const std::vector<float>& sound, int midiNote)
    {
        PitchTracker tracker(*aubio_);
        tracker.feed(sound.data(), sound.size(), [](const HeardFrame&) {});
        return StringStretchRule{}.soundsLikeString(tracker.latestSpectrum(), midiNote);
    }

    // Loaded once for every test. When loading fails, QSKIP in initTestCase skips the whole test
    // case, so no slot below reaches the empty optional.
    std::optional<AubioLibrary> aubio_;

private slots:
    void initTestCase()
    {
        aubio_ = AubioLibrary::load(AubioLibrary::systemFileName());
        if (!aubio_)
            QSKIP("aubio is missing");
    }

    void readsStretchAndOffset_data()
    {
        QTest::addColumn<int>("note");
        QTest::addColumn<double>("stiffness");
        QTest::addColumn<double>("offsetCents");
        // Rows with zero stiffness are exactly harmonic, so they expect a stretch of zero within
        // the one-cent floor of the tolerance below.
        QTest::newRow("harmonic, A2") << 45 << 0.0 << 0.0;
        QTest::newRow("harmonic, G3, 30 cents sharp") << 55 << 0.0 << 30.0;
        QTest::newRow("harmonic, G4") << 67 << 0.0 << 0.0;
        QTest::newRow("middle C of a grand") << 60 << 0.0003 << 0.0;
        QTest::newRow("A3 of an upright, 20 cents flat") << 57 << 0.0006 << -20.0;
        QTest::newRow("B5, very stiff, few partials") << 83 << 0.002 << 0.0;
    }

    void readsStretchAndOffset()
    {
        QFETCH(int, note);
        QFETCH(double, stiffness);
        QFETCH(double, offsetCents);
        const std::optional<PartialStretch> m = measured(tone(note, stiffness, offsetCents), note);
        QVERIFY(m.has_value());
        // Partial n is 600 log2(1 + B n^2) cents sharp: read between the second and the tenth.
        const auto sharp = [stiffness](int n) { return 600 * std::log2(1 + stiffness * n * n); };
        // Scales the sharpening gained from partial 2 to partial 10 by 100/96. For the grand's
        // middle C, B = 0.0003: sharp(10) = 600 log2(1.03) ≈ 25.59 and sharp(2) = 600 log2(1.0012)
        // ≈ 1.04, so expected ≈ 24.55 × 100 / 96 ≈ 25.57 cents.
        const double expected = (sharp(10) - sharp(2)) * 100 / 96;
        // The allowed error is 15 % of the expected stretch but never under one cent. That is
        // about 3.8 cents in the example above and one cent for every harmonic row.
        QVERIFY2(std::abs(m->stretchCents - expected) <= std::max(1.0, 0.15 * expected),
                 qPrintable(QStringLiteral("stretch %1, expected about %2").arg(m->stretchCents).arg(expected)));
        // The offset is checked against the cents the tone was detuned by, positive when sharp,
        // within 3 cents either way.
        QVERIFY2(std::abs(m->offsetCents - offsetCents) <= 3,
                 qPrintable(QStringLiteral("offset %1, expected %2").arg(m->offsetCents).arg(offsetCents)));
    }

    void tooFewPartialsAreNotMeasured()
    {
        // A flute-like tone: the fundamental and two partials.
        QVERIFY(!measured(tone(60, 0, 0, 3), 60).has_value());
    }

    // A string below G4 sounds many partials; above, few are all it has.
    void tooFewPartials_data()
    {
        QTest::addColumn<int>("note");
        QTest::addColumn<bool>("string");
        // With three partials, only middle C is judged and refused. At C5 and C2 the rule answers
        // true for the same thin tone.
        QTest::newRow("middle C: a purer tone than a string's") << 60 << false;
        QTest::newRow("C5: not judged") << 72 << true;
        QTest::newRow("C2: not judged") << 36 << true;
    }

    void tooFewPartials()
    {
        QFETCH(int, note);
        QFETCH(bool, string);
        QCOMPARE(soundsLikeString(tone(note, 0, 0, 3), note), string);
    }

    // An all-zero buffer carries no partials at all and must give no measurement.
    void silenceIsNotMeasured() { QVERIFY(!measured(std::vector<float>(4410, 0.0f), 60).has_value()); }

    void whatSoundsLikeAString_data()
    {
        QTest::addColumn<int>("note");
        QTest::addColumn<double>("stiffness");
        QTest::addColumn<double>("offsetCents");
        QTest::addColumn<bool>("string");
        // The vowel rows are tones with exactly harmonic partials and must not pass as strings.
        QTest::newRow("a voice's vowel on G3") << 55 << 0.0 << 0.0 << false;
        QTest::newRow("a voice's vowel on D3") << 50 << 0.0 << 0.0 << false;
        QTest::newRow("a voice's vowel on E4") << 64 << 0.0 << 0.0 << false;
        QTest::newRow("a grand's G3") << 55 << 0.0003 << 0.0 << true;
        QTest::newRow("a soft string's D3") << 50 << 0.00006 << 0.0 << true;
        QTest::newRow("a piano 30 cents out of tune") << 64 << 0.0004 << -30.0 << true;
        // The same stiff tone as the row above, but 100 cents off the note asked about, is
        // refused.
        QTest::newRow("a string, a semitone from the note heard") << 64 << 0.0004 << 100.0 << false;
        // E2 with harmonic partials still passes, because for a note this low the rule accepts
        // rather than judges.
        QTest::newRow("the bass, harmonic: not judged") << 40 << 0.0 << 0.0 << true;
    }

    void whatSoundsLikeAString()
    {
        QFETCH(int, note);
        QFETCH(double, stiffness);
        QFETCH(double, offsetCents);
        QFETCH(bool, string);
        QCOMPARE(soundsLikeString(tone(note, stiffness, offsetCents), note), string);
    }
};

QTEST_GUILESS_MAIN(TestPartialStretch)
#include "test_partial_stretch.moc"

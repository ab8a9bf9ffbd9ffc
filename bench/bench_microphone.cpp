// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The microphone's detection on recorded piano notes: the 48 keys at three velocities from
// the General MIDI SoundFont, alone and under pink noise 20 dB below; a minute of speech
// and of noise alone; the delay from each strike's onset to its press; the CPU it takes.
//
//   bench_microphone [--frames]   (--frames: every observation of the wrong notes)

#include "bench/bench_table.h"
#include "input/strike_detector.h"
#include "support/rendered_piano.h"

#include <QCoreApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace vonel;
using namespace vonel::testing;

namespace {

constexpr double kStartMs = 300;
constexpr double kLengthMs = 1600;

// Other settings to try, from the environment: MIC_METHOD=yinfft MIC_HOP=128 MIC_BUFFER=2048
// MIC_RULES="frames,tolerance,spread,confidence,rise,
// levelSwingDb,attackWithinDb,attackMs,heldNearSemitones,heldFrames,heldRiseDb,pitchAfterOnsetMs".
PitchTrackerConfig trackerConfig()
{
    PitchTrackerConfig config;
    if (const char* hop = std::getenv("MIC_HOP"))
        config.hop = static_cast<unsigned>(std::atoi(hop));
    if (const char* buffer = std::getenv("MIC_BUFFER"))
        config.pitchBuffer = static_cast<unsigned>(std::atoi(buffer));
    if (const char* method = std::getenv("MIC_METHOD"))
        config.pitchMethod = method;
    return config;
}

StrikeRulesConfig rulesConfig()
{
    StrikeRulesConfig config;
    if (const char* rules = std::getenv("MIC_RULES"))
        std::sscanf(rules, "%d,%f,%f,%f,%f,%f,%f,%lf,%f,%d,%f,%lf", &config.agreeingFrames, &config.semitoneTolerance,
                    &config.maxSpread, &config.minConfidence, &config.minRiseDb, &config.maxLevelSwingDb, &config.attackWithinDb, &config.attackMs,
                    &config.heldNearSemitones, &config.heldFrames, &config.heldRiseDb, &config.pitchAfterOnsetMs);
    return config;
}

struct Tally {
    int exact = 0, wrongKey = 0, missed = 0, extra = 0;
    std::vector<double> latencyMs;
    double busySeconds = 0, soundSeconds = 0;
};

void listen(const AubioLibrary& aubio, const Samples& sound, int expectedNote, Tally& tally, const char* what)
{
    PitchTracker tracker(aubio, trackerConfig());
    StrikeRules rules(rulesConfig());
    std::vector<Strike> strikes;
    static FILE* dump = std::getenv("MIC_DUMP") ? std::fopen(std::getenv("MIC_DUMP"), "w") : nullptr;
    const auto begin = std::chrono::steady_clock::now();
    tracker.feed(sound.data(), sound.size(), [&](const HeardFrame& f) {
        const std::optional<Strike> strike = rules.frame(f);
        if (strike)
            strikes.push_back(*strike);
        if (dump)
            std::fprintf(dump, "%s\t%.2f\t%d\t%.2f\t%.3f\t%.3f\t%.2f\t%d\n", what, f.timeMs, f.onset, f.onsetMs, f.pitch,
                         f.confidence, f.levelDb, strike ? strike->midiNote : 0);
    });
    tally.busySeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    tally.soundSeconds += static_cast<double>(sound.size()) / kRenderRate;
    if (expectedNote < 0) {
        tally.extra += static_cast<int>(strikes.size());
        for (const Strike& s : strikes)
            std::printf("%s: press of note %d at %.0f ms\n", what, s.midiNote, s.onsetMs);
        return;
    }
    bool exact = false;
    for (const Strike& s : strikes) {
        if (s.midiNote == expectedNote && !exact) {
            exact = true;
            tally.latencyMs.push_back(s.decidedMs - kStartMs);
        } else if (s.midiNote == expectedNote) {
            ++tally.extra;
            std::printf("%s: note %d pressed again at %.0f ms\n", what, expectedNote, s.onsetMs);
        } else {
            ++tally.wrongKey;
            std::printf("%s: note %d heard as %d\n", what, expectedNote, s.midiNote);
        }
    }
    if (exact)
        ++tally.exact;
    else if (strikes.empty()) {
        ++tally.missed;
        std::printf("%s: note %d missed\n", what, expectedNote);
    }
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const std::optional<AubioLibrary> aubio = AubioLibrary::load(AubioLibrary::systemFileName());
    std::optional<PianoRenderer> piano = PianoRenderer::open();
    if (!aubio || !piano) {
        std::fprintf(stderr, "bench_microphone: needs aubio, FluidSynth and the General MIDI SoundFont\n");
        return 1;
    }

    Tally clean, noisy;
    for (const int velocity : {40, 80, 120}) {
        for (int note = 36; note <= 83; ++note) {
            const Samples sound = piano->render({{note, velocity, kStartMs, 800}}, kLengthMs);
            char what[64];
            std::snprintf(what, sizeof what, "v%d n%d", velocity, note);
            listen(*aubio, sound, note, clean, what);
            const Samples noise = pinkNoise(kLengthMs, levelDb(sound, true) - 20, static_cast<uint32_t>(note * 131 + velocity));
            std::snprintf(what, sizeof what, "v%d n%d noise", velocity, note);
            listen(*aubio, mixed(sound, noise), note, noisy, what);
        }
    }

    Tally quiet;
    listen(*aubio, pinkNoise(60000, -30, 7), -1, quiet, "pink noise");
    Tally voices;
    const QString text = QStringLiteral(
        "Bonjour, je m'appelle Vonel. Aujourd'hui nous allons lire les notes sur la portée. "
        "Do, ré, mi, fa, sol, la, si. La clé de sol et la clé de fa. Écoutez bien la musique, "
        "puis chantez la mélodie avec moi, doucement, lentement, et encore une fois plus fort. ");
    std::optional<Samples> spoken;
    for (const char* voice : {"fr", "fr+f3", "en", "fr+m7"}) {
        if (std::optional<Samples> words = speech(text + text, QString::fromLatin1(voice))) {
            if (!spoken)
                spoken = Samples{};
            spoken->insert(spoken->end(), words->begin(), words->end());
        }
    }
    if (spoken) {
        spoken->resize(std::min<std::size_t>(spoken->size(), static_cast<std::size_t>(60 * kRenderRate)));
        listen(*aubio, *spoken, -1, voices, "speech");
    }

    const auto presses = [](const Tally& t) {
        return bench::format("%d/144 exact, %d wrong key, %d missed, %d extra", t.exact, t.wrongKey, t.missed, t.extra);
    };
    bench::printRow("microphone: 48 keys x 3 velocities", presses(clean), "144/144, one press each",
                    bench::verdict(clean.exact == 144 && clean.wrongKey == 0 && clean.extra == 0));
    bench::printRow("microphone: same, pink noise 20 dB below", presses(noisy), ">= 141/144, no wrong key",
                    bench::verdict(noisy.exact >= 141 && noisy.wrongKey == 0));
    bench::printRow("microphone: 60 s of pink noise", bench::format("%d presses", quiet.extra), "0",
                    bench::verdict(quiet.extra == 0));
    if (spoken)
        bench::printRow("microphone: speech (espeak-ng)",
                        bench::format("%d presses in %.0f s", voices.extra, voices.soundSeconds), "0",
                        bench::verdict(voices.extra == 0));
    else
        bench::printRow("microphone: speech (espeak-ng)", "espeak-ng missing", "0", "not run");
    const double median = bench::median(clean.latencyMs), p90 = bench::percentile(clean.latencyMs, 0.9);
    bench::printRow("microphone: onset to decision (detection only)",
                    bench::format("median %.0f ms, p90 %.0f ms", median, p90), "median <= 60, p90 <= 100",
                    bench::verdict(median <= 60 && p90 <= 100));
    const double cpu = 100.0 * (clean.busySeconds + noisy.busySeconds + quiet.busySeconds + voices.busySeconds)
        / (clean.soundSeconds + noisy.soundSeconds + quiet.soundSeconds + voices.soundSeconds);
    bench::printRow("microphone: detection CPU", bench::format("%.1f %% of a core", cpu), "<= 5 %",
                    bench::verdict(cpu <= 5));
    return 0;
}

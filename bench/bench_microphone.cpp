// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The microphone's detection on recorded piano notes: the 48 keys at three velocities from
// the General MIDI SoundFont, alone and under pink noise 20 dB below; speech in many voices,
// noise alone, a door and metronomes; the delay from each strike's onset in the signal to its
// press on the window's thread; the CPU it takes.
//
//   MIC_DUMP=frames.tsv bench_microphone   (every observation of every sound, for study)

#include "bench/bench_table.h"
#include "input/strike_detector.h"
#include "support/rendered_piano.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <thread>

using namespace vonel;
using namespace vonel::testing;

namespace {

// Each note struck about 300 ms in, anywhere in a capture fragment, as a real strike falls.
double startMs(int note, int velocity) { return 300.0 + static_cast<double>((note * 37 + velocity) % 100) / 10.0; }
// Each clip lasts 1.6 s: the note, struck near 300 ms and held 800 ms (see the render in main),
// stops sounding about 1,100 ms in, leaving some 500 ms of decay after its release.
constexpr double kLengthMs = 1600;

// Other settings to try, from the environment: MIC_METHOD=yinfft MIC_HOP=128 MIC_BUFFER=2048
// MIC_RULES="frames,tolerance,spread,confidence,rise,
// levelSwingDb,attackWithinDb,attackMs,heldNearSemitones,heldFrames,heldRiseDb,pitchAfterOnsetMs".
PitchTrackerConfig trackerConfig()
{
    // Each setting keeps its default unless its variable is set; values are read as atoi reads
    // them, with no further checking.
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
    // sscanf fills the fields in the order of the list and stops at the first item that does not
    // parse, so a shorter list changes only the leading rules. Each conversion must match its
    // field's type (%d int, %f float, %lf double), so changing a field's type means changing this
    // format too.
    if (const char* rules = std::getenv("MIC_RULES"))
        std::sscanf(rules, "%d,%f,%f,%f,%f,%f,%f,%lf,%f,%d,%f,%lf", &config.agreeingFrames, &config.semitoneTolerance,
                    &config.maxSpread, &config.minConfidence, &config.minRiseDb, &config.maxLevelSwingDb, &config.attackWithinDb, &config.attackMs,
                    &config.heldNearSemitones, &config.heldFrames, &config.heldRiseDb, &config.pitchAfterOnsetMs);
    return config;
}

// MIC_STRETCH="factor,mostOffsetCents,fewestPartials": each register's least stretch times
// factor (0: the check off).
StringStretchRule stretchRule()
{
    StringStretchRule rule;
    if (const char* stretch = std::getenv("MIC_STRETCH")) {
        // With only a factor given, the offset and partials limits keep their defaults.
        double factor = 1;
        std::sscanf(stretch, "%lf,%lf,%d", &factor, &rule.mostOffsetCents, &rule.partials.fewestPartials);
        for (StringStretchRule::Register& r : rule.registers)
            r.leastCents *= factor;
        // A factor of 0 would leave every register's least stretch at zero; clearing the registers
        // turns the check off instead.
        if (factor == 0)
            rule.registers.clear();
    }
    return rule;
}

// Counts for one family of sounds. exact counts sounds whose expected note was pressed at least
// once; wrongKey counts presses of any other note; missed counts sounds with no press at all, so a
// sound heard only as wrong keys is neither exact nor missed; extra counts repeats and every press
// where none was expected.
struct Tally {
    int exact = 0, wrongKey = 0, missed = 0, extra = 0;
    std::vector<double> latencyMs;      // onset in the signal to the hop that decided
    std::vector<double> handedOverMs;   // onset in the signal to the end of the fragment that decided, and its work
    // busySeconds over soundSeconds gives the share of a core the detection takes.
    double busySeconds = 0, soundSeconds = 0;
};

// The capture hands the detection ten milliseconds at a time.
constexpr std::size_t kFragment = 441;

// expectedNote below zero means the sound should press nothing; struckMs is where the note's onset
// lies in the signal.
void listen(const AubioLibrary& aubio, const Samples& sound, int expectedNote, Tally& tally, const char* what,
            double struckMs = 0)
{
    // A fresh detector for each sound, so nothing it has heard carries over into the next one.
    StrikeDetector detector(aubio, trackerConfig(), rulesConfig(), stretchRule());
    struct Heard {
        Strike strike;
        double fragmentEndMs, fragmentWorkMs;
    };
    std::vector<Heard> strikes;
    // Opened once, on the first call, and shared by every later call, so the dump holds all sounds
    // one after another, each row tagged with `what`.
    static FILE* dump = std::getenv("MIC_DUMP") ? std::fopen(std::getenv("MIC_DUMP"), "w") : nullptr;
    if (dump)
        detector.observeFrames([what](const HeardFrame& f, const std::optional<Strike>& strike) {
            std::fprintf(dump, "%s\t%.2f\t%d\t%.2f\t%.3f\t%.3f\t%.2f\t%d\n", what, f.timeMs, f.onset, f.onsetMs,
                         f.pitch, f.confidence, f.levelDb, strike ? strike->midiNote : 0);
        });
    // The last fragment may be shorter than 441 samples; only the feed itself is inside the
    // timing.
    for (std::size_t at = 0; at < sound.size(); at += kFragment) {
        const std::size_t count = std::min(kFragment, sound.size() - at);
        const auto begin = std::chrono::steady_clock::now();
        const std::vector<Strike> decided = detector.feed(sound.data() + at, count);
        const double work = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        tally.busySeconds += work;
        for (const Strike& strike : decided)
            strikes.push_back({strike, static_cast<double>(at + count) * 1000.0 / kRenderRate, work * 1000.0});
    }
    tally.soundSeconds += static_cast<double>(sound.size()) / kRenderRate;
    // Nothing should be heard here, so every strike is an extra press.
    if (expectedNote < 0) {
        tally.extra += static_cast<int>(strikes.size());
        for (const Heard& h : strikes)
            std::printf("%s: press of note %d at %.0f ms\n", what, h.strike.midiNote, h.strike.onsetMs);
        return;
    }
    bool exact = false;
    for (const Heard& h : strikes) {
        const Strike& s = h.strike;
        // Only the first press of the expected note is timed; later ones are counted as extra.
        if (s.midiNote == expectedNote && !exact) {
            exact = true;
            tally.latencyMs.push_back(s.decidedMs - struckMs);
            // A press is handed over only once its fragment has been filled and processed: the
            // fragment's end plus the work it took.
            tally.handedOverMs.push_back(h.fragmentEndMs - struckMs + h.fragmentWorkMs);
        } else if (s.midiNote == expectedNote) {
            ++tally.extra;
            std::printf("%s: note %d pressed again at %.0f ms\n", what, expectedNote, s.onsetMs);
        } else {
            ++tally.wrongKey;
            std::printf("%s: note %d heard as %d\n", what, expectedNote, s.midiNote);
        }
    }
    // A sound with the right note is exact even if wrong keys came with it; missed needs no strike
    // at all.
    if (exact)
        ++tally.exact;
    else if (strikes.empty()) {
        ++tally.missed;
        std::printf("%s: note %d missed\n", what, expectedNote);
    }
}

// The hand-over of a press from the capture's thread to the window's: a queued call, timed
// from the moment it is made to the moment the window's event loop runs it.
std::vector<double> handOverMs(QCoreApplication& app, int count)
{
    std::vector<double> delays;
    // Created on the main thread, so queued calls to it run in this thread's event loop started
    // below.
    QObject window;
    std::thread capture([&] {
        for (int i = 0; i < count; ++i) {
            std::promise<void> ran;
            const auto sent = std::chrono::steady_clock::now();
            // The lambda runs on the main thread and pushes into delays; the capture thread never
            // touches the vector itself.
            QMetaObject::invokeMethod(
                &window,
                [&delays, &ran, sent] {
                    delays.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - sent).count());
                    ran.set_value();
                },
                Qt::QueuedConnection);
            // Waiting for each call before the next keeps the pushes one at a time and keeps
            // `ran`, which lives on this stack, alive while the lambda uses it.
            ran.get_future().wait();
            // The pause lets the event loop fall idle, as it would between real strikes.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Queued after the last call, so the loop ends only once every delay is in; with count 0
        // it ends at once.
        QMetaObject::invokeMethod(&app, &QCoreApplication::quit, Qt::QueuedConnection);
    });
    app.exec();
    capture.join();
    return delays;
}

// Speech of one minute in several voices, one after another.
std::optional<Samples> speechMinute(const QString& text, const std::vector<QStringList>& voices)
{
    std::optional<Samples> spoken;
    for (const QStringList& voice : voices) {
        // The first entry is the voice, the rest are extra arguments for espeak-ng, such as pitch
        // and speed.
        std::optional<Samples> words = speech(text, voice.front(), voice.mid(1));
        // One voice failing drops the whole minute, which its row reports as espeak-ng missing.
        if (!words)
            return std::nullopt;
        // The first voice starts from empty samples; later ones append to what is there.
        spoken = spoken ? *spoken : Samples{};
        spoken->insert(spoken->end(), words->begin(), words->end());
    }
    if (spoken)
        spoken->resize(std::min<std::size_t>(spoken->size(), static_cast<std::size_t>(60 * kRenderRate)));
    return spoken;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const std::optional<AubioLibrary> aubio = AubioLibrary::load(AubioLibrary::systemFileName());
    std::optional<PianoRenderer> piano = PianoRenderer::open();
    // The detection and the renderer are both needed; the bench stops with status 1 without them.
    if (!aubio || !piano) {
        std::fprintf(stderr, "bench_microphone: needs aubio, FluidSynth and the General MIDI SoundFont\n");
        return 1;
    }

    Tally clean, noisy;
    // Three velocities by the 48 keys from 36 to 83: 144 sounds, each heard clean and again under
    // noise, so both tallies count out of 144.
    for (const int velocity : {40, 80, 120}) {
        for (int note = 36; note <= 83; ++note) {
            // For note 36 at velocity 40: (36 * 37 + 40) % 100 is 72, so the strike falls at 307.2
            // ms.
            const double struckMs = startMs(note, velocity);
            const Samples sound = piano->render({{note, velocity, struckMs, 800}}, kLengthMs);
            char what[64];
            std::snprintf(what, sizeof what, "v%d n%d", velocity, note);
            listen(*aubio, sound, note, clean, what, struckMs);
            // The noise sits 20 dB under the note's own level, seeded from note and velocity so
            // every run mixes the same noise.
            const Samples noise = pinkNoise(kLengthMs, levelDb(sound, true) - 20, static_cast<uint32_t>(note * 131 + velocity));
            std::snprintf(what, sizeof what, "v%d n%d noise", velocity, note);
            listen(*aubio, mixed(sound, noise), note, noisy, what, struckMs);
        }
    }

    // Scales: the 48 keys one after another, a second apart and held 600 ms, each struck while
    // the last one still rings, at three velocities and four placements in the hops.
    int scaleExact = 0, scaleOther = 0, scaleTotal = 0;
    // Twelve scales of 48 keys: scaleTotal ends at 576.
    for (const int velocity : {50, 90, 115}) {
        for (const double offsetMs : {0.0, 1.7, 3.1, 4.6}) {
            std::vector<RenderedNote> scale;
            for (int note = 36; note <= 83; ++note)
                scale.push_back({note, velocity, 200 + offsetMs + (note - 36) * 1000.0, 600});
            // The last key is struck at 47,200 ms plus the offset and released 600 ms later,
            // leaving some 900 ms before the end at 48,700 ms.
            const Samples sound = piano->render(scale, 200 + 48 * 1000.0 + 500);
            StrikeDetector detector(*aubio, trackerConfig(), rulesConfig(), stretchRule());
            std::vector<int> heard;
            for (std::size_t at = 0; at < sound.size(); at += kFragment)
                for (const Strike& strike : detector.feed(sound.data() + at, std::min(kFragment, sound.size() - at)))
                    heard.push_back(strike.midiNote);
            for (int note = 36; note <= 83; ++note) {
                ++scaleTotal;
                const auto times = std::count(heard.begin(), heard.end(), note);
                // A key counts only if pressed exactly once; none or twice are both printed.
                if (times == 1)
                    ++scaleExact;
                else
                    std::printf("scale v%d +%.1f ms: note %d pressed %d times\n", velocity, offsetMs, note, static_cast<int>(times));
            }
            // Presses of keys outside the 48 struck are counted apart from the per-key counts
            // above.
            scaleOther += static_cast<int>(std::count_if(heard.begin(), heard.end(), [](int n) { return n < 36 || n > 83; }));
        }
    }

    Tally quiet;
    // One minute of noise alone, at a level fixed here rather than under a note.
    listen(*aubio, pinkNoise(60000, -30, 7), -1, quiet, "pink noise");

    const QString text = QStringLiteral(
        "Bonjour, je m'appelle Vonel. Aujourd'hui nous allons lire les notes sur la portée. "
        "Do, ré, mi, fa, sol, la, si. La clé de sol et la clé de fa. Écoutez bien la musique, "
        "puis chantez la mélodie avec moi, doucement, lentement, et encore une fois plus fort. ");
    const QString english = QStringLiteral(
        "Hello, my name is Vonel. Today we will read the notes on the staff. Middle C, then D, "
        "E and F. Listen to the music, then sing the melody with me, slowly, softly, and once "
        "more a little louder. Where did I put the pencil? Right here, on the piano. ");
    // Voices as espeak-ng gives them, then high and low, fast and slow, and whispered.
    const std::optional<Samples> usual = speechMinute(text + text, {{"fr"}, {"fr+f3"}, {"en"}, {"fr+m7"}});
    const std::optional<Samples> varied = speechMinute(
        text + english,
        {{"fr+f4", "-p", "85", "-s", "190"}, {"en+m3", "-p", "15", "-s", "120"}, {"en-us+f2", "-p", "70"},
         {"fr+klatt", "-p", "30", "-s", "210"}, {"fr+whisper"}, {"en+whisperf"}, {"fr+grandma", "-p", "60"}});
    Tally spoken, spokenVaried;
    if (usual)
        listen(*aubio, *usual, -1, spoken, "speech");
    if (varied)
        listen(*aubio, *varied, -1, spokenVaried, "speech, varied");

    // A door: a dull thud and its panels; metronomes: a sharp tick, a wooden tock.
    Tally door, tick, tock;
    // Each 30 s of knocks is mixed with faint pink noise, with its own seed.
    listen(*aubio, mixed(knocks(30000, 1500, 250, 300, 110, -12, 11), pinkNoise(30000, -60, 12)), -1, door, "door");
    listen(*aubio, mixed(knocks(30000, 500, 8, 0, 2000, -15, 13), pinkNoise(30000, -60, 14)), -1, tick, "metronome tick");
    listen(*aubio, mixed(knocks(30000, 500, 40, 2000, 700, -15, 15), pinkNoise(30000, -60, 16)), -1, tock,
           "metronome tock");

    // 144 is the number of sounds in the clean and noisy runs, not counted from the tally.
    const auto presses = [](const Tally& t) {
        return bench::format("%d/144 exact, %d wrong key, %d missed, %d extra", t.exact, t.wrongKey, t.missed, t.extra);
    };
    bench::printRow("microphone: 48 keys x 3 velocities", presses(clean), "144/144, one press each",
                    bench::verdict(clean.exact == 144 && clean.wrongKey == 0 && clean.extra == 0));
    // Under noise up to three keys may be missed and extra presses pass, but no wrong key.
    bench::printRow("microphone: same, pink noise 20 dB below", presses(noisy), ">= 141/144, no wrong key",
                    bench::verdict(noisy.exact >= 141 && noisy.wrongKey == 0));
    bench::printRow("microphone: chromatic scales, each key struck while the last rings",
                    bench::format("%d/%d pressed once, %d other presses", scaleExact, scaleTotal, scaleOther),
                    "for information", "");
    bench::printRow("microphone: 60 s of pink noise", bench::format("%d presses", quiet.extra), "0",
                    bench::verdict(quiet.extra == 0));
    // soundSeconds is filled in by listen, so the row shows how long the speech really lasted.
    const auto speechRow = [](const char* what, const std::optional<Samples>& sound, const Tally& tally) {
        if (sound)
            bench::printRow(what, bench::format("%d presses in %.0f s", tally.extra, tally.soundSeconds), "0",
                            bench::verdict(tally.extra == 0));
        else
            bench::printRow(what, "espeak-ng missing", "0", "not run");
    };
    speechRow("microphone: speech, espeak-ng fr, fr+f3, en, fr+m7", usual, spoken);
    speechRow("microphone: speech, high, low, fast, slow, whispered", varied, spokenVaried);
    bench::printRow("microphone: 30 s of a door, 30 s of each metronome",
                    bench::format("%d, %d and %d presses", door.extra, tick.extra, tock.extra), "0",
                    bench::verdict(door.extra + tick.extra + tock.extra == 0));
    // Taken from the clean notes only: the decision time within the signal, without the hand-over.
    const double median = bench::median(clean.latencyMs), p90 = bench::percentile(clean.latencyMs, 0.9);
    bench::printRow("microphone: onset to decision (detection only)",
                    bench::format("median %.0f ms, p90 %.0f ms", median, p90), "for information", "");
    // Each press: the end of the fragment that decided it, its work, and a hand-over measured.
    const std::vector<double> handOver = handOverMs(app, static_cast<int>(clean.handedOverMs.size()));
    std::vector<double> whole;
    for (std::size_t i = 0; i < clean.handedOverMs.size(); ++i)
        whole.push_back(clean.handedOverMs[i] + handOver[i]);
    const double wholeMedian = bench::median(whole), wholeP90 = bench::percentile(whole, 0.9);
    bench::printRow("microphone: onset to the press on the window's thread",
                    bench::format("median %.1f ms, p90 %.1f ms (hand-over median %.2f ms)", wholeMedian, wholeP90,
                                  bench::median(handOver)),
                    "median <= 60, p90 <= 100", bench::verdict(wholeMedian <= 60 && wholeP90 <= 100));
    // The scales are not timed, so they take no part in the CPU figure.
    const Tally* all[] = {&clean, &noisy, &quiet, &spoken, &spokenVaried, &door, &tick, &tock};
    double busy = 0, heard = 0;
    for (const Tally* t : all) {
        busy += t->busySeconds;
        heard += t->soundSeconds;
    }
    // For example, 1.5 s of work over 60 s of sound gives 2.5 % of a core.
    const double cpu = 100.0 * busy / heard;
    bench::printRow("microphone: detection CPU", bench::format("%.1f %% of a core", cpu), "<= 5 %",
                    bench::verdict(cpu <= 5));
    return 0;
}

// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The part of the sound latency in the program's hands: from a mouse press reaching the
// drawn keyboard to the Note On reaching the synthesizer; and the buffering the synthesizer
// asks of its audio driver, which sets how long the sound then takes to come out.
//
// The real window runs with the real FluidSynth output (see sound_stand_in.h where no
// sound device exists), wrapped in an output that notes the moment the inner call for a
// Note On returns. Each press is timed from just before it is delivered, so everything the
// window does first (hit test, labels, staff, Note Offs) is counted.
//
//     bench_latency [PRESSES]      (QT_QPA_PLATFORM / DISPLAY choose the platform)

#include "app/form1.h"
#include "bench/bench_table.h"
#include "bench/note_on_clock.h"
#include "bench/sound_stand_in.h"
#include "model/key_map.h"

#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using vonel::bench::format;
using vonel::bench::NoteOnClock;
using vonel::bench::printRow;
using vonel::bench::verdict;

constexpr double kLatencyGoalMs = 1.0;
constexpr double kBufferingGoalMs = 10.0;

// The middle of each key, in the keyboard picture's pixels.
std::vector<QPoint> keyCentres(const vonel::Form1& form)
{
    const auto* keyboard = form.findChild<const QWidget*>(QStringLiteral("Image4"));
    const auto* piano = form.findChild<const QWidget*>(QStringLiteral("Frame2"));
    std::vector<QPoint> centres;
    for (int k = 0; k < vonel::kKeyCount; ++k) {
        const auto* key = form.findChild<const QWidget*>(QStringLiteral("Shape1(%1)").arg(k));
        centres.push_back(keyboard->mapFrom(piano, key->geometry().center()));
    }
    return centres;
}

// Presses keys in turn `presses` times with `press`, and returns the delays in milliseconds
// from just before each press to its Note On. Events between presses (painting) are let run
// outside the timing.
template <typename Press, typename Release>
std::vector<double> timePresses(NoteOnClock& clock, const std::vector<QPoint>& keys, int presses, Press press,
                                Release release, int* missed)
{
    std::vector<double> delays;
    for (int i = 0; i < presses; ++i) {
        const QPoint at = keys[static_cast<size_t>(i * 7) % keys.size()]; // a key an octave or so away
        clock.takeNoteOn();
        const Clock::time_point start = Clock::now();
        press(at);
        const std::optional<Clock::time_point> noteOn = clock.takeNoteOn();
        release(at);
        QCoreApplication::processEvents();
        if (noteOn)
            delays.push_back(std::chrono::duration<double, std::milli>(*noteOn - start).count());
        else
            ++*missed;
    }
    return delays;
}

std::string microseconds(double ms) { return format("%.0f us", ms * 1000); }

// `judged`: the row is held against the goal; otherwise it is shown for information.
void latencyRow(const std::string& figure, const std::vector<double>& delays, int missed, bool judged)
{
    if (delays.empty()) {
        printRow(figure, "no Note On reached the synthesizer", format("< %.0f ms", kLatencyGoalMs), "not measured");
        return;
    }
    const double p99 = vonel::bench::percentile(delays, 0.99);
    const double worst = vonel::bench::percentile(delays, 1.0);
    std::string measured = format("median %s, p99 %s, max %s", microseconds(vonel::bench::median(delays)).c_str(),
                                  microseconds(p99).c_str(), microseconds(worst).c_str());
    if (missed > 0)
        measured += format(" (%d presses without a note)", missed);
    printRow(figure, measured, format("< %.0f ms", kLatencyGoalMs),
             judged ? "p99 " + verdict(p99 < kLatencyGoalMs) : std::string("informative"));
}

void bufferingRow(const std::string& figure, const vonel::AudioBuffering& b)
{
    const double ms = b.seconds() * 1000;
    printRow(figure, format("%d x %d / %.0f Hz = %.1f ms", b.periodFrames, b.periods, b.sampleRate, ms),
             format("<= %.0f ms", kBufferingGoalMs), verdict(ms > 0 && ms <= kBufferingGoalMs));
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const int presses = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;

    QTemporaryDir folder;
    if (!folder.isValid())
        return 1;
    QDir::setCurrent(folder.path()); // where the stand-in driver writes

    auto fluid = std::make_unique<vonel::FluidSynthOutput>(vonel::bench::soundWithStandIn());
    vonel::FluidSynthOutput* synth = fluid.get();
    auto clockOwned = std::make_unique<NoteOnClock>(std::move(fluid));
    NoteOnClock* clock = clockOwned.get();

    vonel::Form1Services services = vonel::Form1Services::system();
    services.midi = std::move(clockOwned);
    services.scoreFolder = folder.path();
    services.reportScoreError = [](const QString& message) { std::fprintf(stderr, "%s\n", qPrintable(message)); };
    vonel::Form1 form(std::move(services));
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        std::fprintf(stderr, "the window was not exposed\n");

    // Note Ons sent while the SoundFont loads only wait in a queue: time them once it has.
    const bool sounding = synth->waitUntilReady();
    const std::string driver = synth->audioDriver();
    std::printf("audio driver: %s, %s\n", driver.empty() ? "none" : driver.c_str(), sounding ? "sounding" : "silent");

    const std::vector<QPoint> keys = keyCentres(form);
    int missedDirect = 0;
    int missedWindow = 0;
    std::vector<double> direct;
    std::vector<double> throughWindow;
    if (sounding) {
        auto* keyboard = form.findChild<QWidget*>(QStringLiteral("Image4"));
        direct = timePresses(
            *clock, keys, presses,
            [keyboard](QPoint at) {
                QMouseEvent press(QEvent::MouseButtonPress, at, keyboard->mapToGlobal(at), Qt::LeftButton,
                                  Qt::LeftButton, Qt::NoModifier);
                QCoreApplication::sendEvent(keyboard, &press);
            },
            [keyboard](QPoint at) {
                QMouseEvent release(QEvent::MouseButtonRelease, at, keyboard->mapToGlobal(at), Qt::LeftButton,
                                    Qt::NoButton, Qt::NoModifier);
                QCoreApplication::sendEvent(keyboard, &release);
            },
            &missedDirect);
        // The same presses handed to Qt as the window system hands them over: Qt finds the
        // widget under the mouse and delivers the press to it.
        QWindow* window = form.windowHandle();
        throughWindow = timePresses(
            *clock, keys, presses,
            [&form, keyboard, window](QPoint at) {
                QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, keyboard->mapTo(&form, at));
            },
            [&form, keyboard, window](QPoint at) {
                QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, keyboard->mapTo(&form, at));
            },
            &missedWindow);
    }

    latencyRow(format("Press on the keyboard -> Note On in the synthesizer (%d presses)", presses), direct,
               missedDirect, true);
    latencyRow("Same, press handed over by the window system (informative)", throughWindow, missedWindow, false);

    if (!driver.empty() && driver != vonel::bench::kStandInDriver) {
        bufferingRow("Audio buffering, " + driver + " driver in use", synth->buffering());
    } else {
        // No sound device here: what the program asks of each driver it would use.
        for (const vonel::AudioDriverChoice& choice : vonel::FluidSynthConfig::system().audioDrivers) {
            const vonel::AudioBuffering asked{choice.periodFrames, choice.periods,
                                              vonel::FluidSynthConfig::system().sampleRate};
            bufferingRow("Audio buffering asked of " + choice.name + " (no sound device here)", asked);
        }
    }
    form.close();
    return 0;
}

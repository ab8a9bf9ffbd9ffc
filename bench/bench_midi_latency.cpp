// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The part of a MIDI keyboard's latency in the program's hands: from a message's arrival in
// the MIDI input's callback (on RtMidi's thread) to the Note On call returning in the
// synthesizer (on the window's thread), over the real JACK path; the delivery through the
// JACK server, from the keyboard's send to that Note On, for information; and what the
// input's listing of the MIDI sources, once a second, costs.
//
// A JACK server of its own on the dummy driver, a keyboard client playing one note at a
// time, the real window with the real FluidSynth output (see sound_stand_in.h) and the real
// RtMidi input; the window's thread waits in its event loop, as the program's does.
//
//     bench_midi_latency [NOTES]      (QT_QPA_PLATFORM / DISPLAY choose the platform)

#include "app/form1.h"
#include "bench/bench_table.h"
#include "bench/note_on_clock.h"
#include "bench/sound_stand_in.h"
#include "input/rt_midi_input.h"
#include "input/rt_midi_library.h"
#include "testing/jack_keyboard.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using vonel::bench::format;
using vonel::bench::NoteOnClock;
using vonel::bench::printRow;
using vonel::bench::verdict;

constexpr double kGoalMs = 1.0;

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }
std::string us(double milliseconds) { return format("%.0f us", milliseconds * 1000); }

void latencyRow(const std::string& figure, const std::vector<double>& delays, int missed, bool judged)
{
    if (delays.empty()) {
        printRow(figure, "no Note On reached the synthesizer", format("< %.0f ms", kGoalMs), "not measured");
        return;
    }
    const double p99 = vonel::bench::percentile(delays, 0.99);
    std::string measured = format("median %s, p99 %s, max %s", us(vonel::bench::median(delays)).c_str(),
                                  us(p99).c_str(), us(vonel::bench::percentile(delays, 1.0)).c_str());
    if (missed > 0)
        measured += format(" (%d notes lost)", missed);
    printRow(figure, measured, judged ? format("< %.0f ms", kGoalMs) : std::string("-"),
             judged ? "p99 " + verdict(p99 < kGoalMs) : std::string("informative"));
}

// The average time of `call` over `rounds` calls, in microseconds.
double averageUs(int rounds, const std::function<void()>& call)
{
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < rounds; ++i)
        call();
    return ms(Clock::now() - start) * 1000 / rounds;
}

// What one listing of the input costs: on JACK with a keyboard there, and where no MIDI
// system answers (the input then tries the ALSA sequencer and a JACK server each second).
void listingRows(const std::string& serverName)
{
    const std::optional<vonel::RtMidiLibrary> rt = vonel::RtMidiLibrary::load(vonel::RtMidiLibrary::systemFileName());
    if (!rt)
        return;
    // As the input lists JACK's sources: a client that is never activated.
    jack_status_t status{};
    if (jack_client_t* lister = rt->jack_client_open("Vonel bench", JackNoStartServer, &status)) {
        const double listing = averageUs(1000, [&] {
            if (const char** ports = rt->jack_get_ports(lister, nullptr, JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput))
                rt->jack_free(ports);
        });
        rt->jack_client_close(lister);
        printRow("Listing the MIDI sources once (JACK, one keyboard), on the input's thread",
                 format("%.0f us", listing), "-", "informative");
    }

    qputenv("JACK_DEFAULT_SERVER", QByteArray::fromStdString(serverName + "-absent"));
    const double probe = averageUs(100, [&] {
        snd_seq_t* sequencer = nullptr;
        if (rt->snd_seq_open != nullptr && rt->snd_seq_open(&sequencer, "default", SND_SEQ_OPEN_INPUT, 0) >= 0)
            rt->snd_seq_close(sequencer);
        if (jack_client_t* client = rt->jack_client_open("Vonel bench", JackNoStartServer, &status))
            rt->jack_client_close(client);
    });
    qputenv("JACK_DEFAULT_SERVER", QByteArray::fromStdString(serverName));
    printRow("Looking for a MIDI system where none answers (ALSA, then JACK)", format("%.0f us", probe), "-",
             "informative");
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const int notes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;

    QTemporaryDir folder;
    if (!folder.isValid())
        return 1;
    QDir::setCurrent(folder.path()); // where the stand-in driver writes

    vonel::testing::JackServer server;
    const std::string serverName = format("vonel-bench-%lld", QCoreApplication::applicationPid());
    if (!server.start(QString::fromStdString(serverName))) {
        printRow("MIDI keyboard -> Note On in the synthesizer", "not measured: " + server.error().toStdString(),
                 format("< %.0f ms", kGoalMs), "not measured");
        return 0;
    }

    auto fluid = std::make_unique<vonel::FluidSynthOutput>(vonel::bench::soundWithStandIn());
    vonel::FluidSynthOutput* synth = fluid.get();
    auto clockOwned = std::make_unique<NoteOnClock>(std::move(fluid));
    NoteOnClock* clock = clockOwned.get();

    vonel::RtMidiInputConfig config = vonel::RtMidiInputConfig::system();
    config.apiSetting = "jack";
    auto input = std::make_unique<vonel::RtMidiInput>(config);
    std::atomic<Clock::rep> arrival{0};
    input->setArrivalProbe([&arrival] { arrival.store(Clock::now().time_since_epoch().count()); });

    vonel::Form1Services services = vonel::Form1Services::system();
    services.midi = std::move(clockOwned);
    services.midiInput = std::move(input);
    services.scoreFolder = folder.path();
    services.reportScoreError = [](const QString& message) { std::fprintf(stderr, "%s\n", qPrintable(message)); };
    vonel::Form1 form(std::move(services));
    form.show();

    vonel::testing::JackKeyboard keyboard("Bench keyboard");
    const bool connected = keyboard.isOpen() && keyboard.waitUntilConnected(30000);
    const bool sounding = synth->waitUntilReady();
    std::printf("keyboard %s, synthesizer %s\n", connected ? "connected" : "NOT connected",
                sounding ? "sounding" : "silent");

    std::vector<double> inProgram;
    std::vector<double> throughJack;
    int missed = 0;
    if (connected && sounding) {
        for (int i = 0; i < notes; ++i) {
            const int note = 36 + (i * 7) % 48; // a key a fifth or so away each time
            QEventLoop loop;
            QTimer timeout;
            timeout.setSingleShot(true);
            QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
            clock->onNoteOn = [&loop] { loop.quit(); };
            clock->lastNoteOn.reset();
            arrival.store(0);
            timeout.start(2000);
            const Clock::time_point sent = Clock::now();
            keyboard.noteOn(note);
            loop.exec(); // the window's thread waits in its event loop, as in the program
            clock->onNoteOn = nullptr;
            if (!clock->lastNoteOn || arrival.load() == 0) {
                ++missed;
                continue;
            }
            const Clock::time_point arrived{Clock::duration(arrival.load())};
            inProgram.push_back(ms(*clock->lastNoteOn - arrived));
            throughJack.push_back(ms(*clock->lastNoteOn - sent));
            keyboard.noteOff(note); // filtered out, as a keyboard's Note Offs are
        }
    }
    latencyRow(format("MIDI keyboard message in the input -> Note On in the synthesizer (%d notes, JACK)", notes),
               inProgram, missed, true);
    latencyRow("Keyboard's send -> Note On, through jackd (dummy driver, 256 frames at 48 kHz)", throughJack,
               missed, false);
    listingRows(serverName);
    form.close();
    return 0;
}

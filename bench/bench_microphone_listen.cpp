// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The microphone listening for real: a PulseAudio server of its own, piano notes played
// into its null sink one after the other, the input listening to the sink's monitor. Counts
// the keys handed over and the CPU the whole process spends while listening (the capture
// thread, the detection and PulseAudio's own thread), against the same time not listening.
//
//   bench_microphone_listen [seconds]   (default 30)

#include "bench/bench_table.h"
#include "input/microphone_capture.h"
#include "support/pulse_server.h"
#include "support/rendered_piano.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>

#include <algorithm>

#include <sys/resource.h>

using namespace vonel;
using namespace vonel::testing;

namespace {

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 30;
    std::optional<PianoRenderer> piano = PianoRenderer::open();
    PulseServer server;
    if (!piano || !server.start()) {
        bench::printRow("microphone: CPU while listening", "not measured: " + server.error().toStdString(),
                        "<= 5 % of a core", "not measured");
        return 0;
    }
    // The notes, rendered beforehand: one a second, going up the keyboard.
    Samples notes;
    for (int i = 0; i < seconds; ++i) {
        const Samples one = piano->render({{36 + i % 48, 90, 100, 600}}, 1000);
        notes.insert(notes.end(), one.begin(), one.end());
    }

    // Not listening: the same sound played, nothing recording.
    double before = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    server.play(notes);
    server.waitUntilPlayed(seconds * 1000 + 30000);
    const double idleShare = 100.0 * (cpuSeconds() - before) / (static_cast<double>(wall.elapsed()) / 1000.0);

    MicrophoneCaptureConfig config = MicrophoneCaptureConfig::system();
    config.source = PulseServer::monitorSource().toStdString();
    MicrophoneCapture microphone(config);
    QObject receiver;
    int pressed = 0;
    std::vector<int> keys;
    microphone.start(&receiver, [&](int32_t key) { ++pressed; keys.push_back(key); }, [](const QString&) {});
    QTest::qWait(2000); // listening has started
    before = cpuSeconds();
    wall.restart();
    server.play(notes);
    while (!server.waitUntilPlayed(10))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QTest::qWait(500);
    const double listeningShare = 100.0 * (cpuSeconds() - before) / (static_cast<double>(wall.elapsed()) / 1000.0);
    microphone.stop();
    server.stop();

    std::string missed;
    for (int i = 0; i < seconds; ++i)
        if (std::find(keys.begin(), keys.end(), i % 48) == keys.end())
            missed += bench::format(" %d", 36 + i % 48);
    bench::printRow("microphone: keys heard through the server",
                    bench::format("%d of %d notes%s%s", pressed, seconds, missed.empty() ? "" : "; missed MIDI", missed.c_str()),
                    "each note once", bench::verdict(pressed == seconds));
    bench::printRow("microphone: process CPU while listening",
                    bench::format("%.1f %% of a core (%.1f %% not listening)", listeningShare, idleShare),
                    "<= 5 % of a core", bench::verdict(listeningShare - idleShare <= 5));
    return 0;
}

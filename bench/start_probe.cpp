// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Vonel as the start-up and memory benchmarks run it: the program's own start (the same
// steps as app/main.cpp, the real window with its real services) with the score file in the
// folder given as argument. It says "main", "app" and "window" as it reaches main(), has made
// its QApplication and has built its window; "ready" once the window is painted and idle;
// "sound" (or "silent") once the SoundFont has loaded; then the audio driver in use and its
// resident memory, and quits.
//
//     bench_start_probe SCORE_FOLDER

#include "app/form1.h"
#include "app/program.h"
#include "bench/first_paint.h"
#include "bench/resident_memory.h"
#include "bench/sound_stand_in.h"

#include <QApplication>
#include <QTimer>
#include <QTranslator>

#include <cstdio>
#include <string>

namespace {
// Both probes wait this long once idle before reading their resident memory.
constexpr int kSettleMs = 250;
} // namespace

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s SCORE_FOLDER\n", argv[0]);
        return 2;
    }
    vonel::bench::say("main");
    const QString scoreFolder = QString::fromLocal8Bit(argv[1]);

    QApplication app(argc, argv);
    vonel::bench::say("app");
    QTranslator qtTranslations;
    vonel::prepareApplication(app, qtTranslations);

    vonel::Form1Services services = vonel::Form1Services::system();
    auto output = std::make_unique<vonel::FluidSynthOutput>(vonel::bench::soundWithStandIn());
    vonel::FluidSynthOutput* sound = output.get();
    services.midi = std::move(output);
    services.scoreFolder = scoreFolder;
    // A message box would wait for a click that never comes.
    services.reportScoreError = [](const QString& message) {
        std::fprintf(stderr, "%s\n", qPrintable(message));
    };

    vonel::Form1 form(std::move(services));
    vonel::bench::say("window");
    vonel::centreOnScreen(form);
    form.show();
    vonel::unloadWithTheApplication(app, form);

    vonel::bench::whenPaintedAndIdle(&form, [sound] {
        vonel::bench::say("ready");
        vonel::bench::say(sound->waitUntilReady() ? "sound" : "silent");
        const std::string driver = sound->audioDriver();
        vonel::bench::say(("driver " + (driver.empty() ? std::string("none") : driver)).c_str());
        QTimer::singleShot(kSettleMs, [] {
            vonel::bench::say(("rss " + std::to_string(vonel::bench::residentKilobytes())).c_str());
            QCoreApplication::quit();
        });
    });
    return QApplication::exec();
}

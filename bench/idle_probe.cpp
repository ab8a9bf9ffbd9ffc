// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Vonel as the idle benchmark runs it: the program's own start with its real services (the
// system's sound, whatever sound server the environment points at) and the score file in the
// folder given as argument. It says "ready" once the window is painted and idle and the sound
// has started or failed to, then "driver NAME". Each line "press KEY" read on standard input
// presses and releases key KEY (0 is the lowest) of the drawn keyboard, as a mouse would, and
// says "pressed"; then, 100 ms later, "note MS": the time from just before the press to the
// end of the first block the synthesizer rendered into the program's own audio stream after
// the Note On ("note none" without such a stream). Standard input is watched by the event
// loop, which it never wakes otherwise.
//
//     bench_idle_probe SCORE_FOLDER

#include "app/form1.h"
#include "app/program.h"
#include "bench/first_paint.h"
#include "model/key_map.h"
#include "sound/fluid_synth_output.h"

#include <QApplication>
#include <QFrame>
#include <QMouseEvent>
#include <QSocketNotifier>
#include <QTimer>
#include <QTranslator>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// The moments of a press, of its Note On, and of the first block rendered after it.
struct NoteTiming {
    std::atomic<bool> armed{false};
    std::atomic<Clock::rep> rendered{0};
    Clock::time_point pressed;
};

// Passes every message on, and arms the timing once the synthesizer has taken a Note On.
class NoteOnWatch final : public vonel::MidiOutput {
public:
    NoteOnWatch(std::unique_ptr<vonel::MidiOutput> inner, NoteTiming& timing)
        : inner_(std::move(inner)), timing_(timing)
    {
    }
    void open() override { inner_->open(); }
    void close() override { inner_->close(); }
    void sendShortMessage(uint32_t packed) override
    {
        inner_->sendShortMessage(packed);
        if ((packed & 0xF0u) == 0x90u && ((packed >> 16) & 0x7Fu) != 0)
            timing_.armed = true;
    }

private:
    std::unique_ptr<vonel::MidiOutput> inner_;
    NoteTiming& timing_;
};

void click(vonel::Form1& form, int key)
{
    auto* keyboard = form.findChild<QWidget*>(QStringLiteral("Image4"));
    const auto* piano = form.findChild<const QWidget*>(QStringLiteral("Frame2"));
    const auto* keyRect = form.findChild<const QWidget*>(QStringLiteral("Shape1(%1)").arg(key));
    const QPoint at = keyboard->mapFrom(piano, keyRect->geometry().center());
    QMouseEvent press(QEvent::MouseButtonPress, at, keyboard->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(keyboard, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, keyboard->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(keyboard, &release);
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s SCORE_FOLDER\n", argv[0]);
        return 2;
    }
    const QString scoreFolder = QString::fromLocal8Bit(argv[1]);
    QApplication app(argc, argv);
    QTranslator qtTranslations;
    vonel::prepareApplication(app, qtTranslations);

    NoteTiming timing;
    vonel::FluidSynthConfig config = vonel::FluidSynthConfig::system();
    config.afterBlock = [&timing](bool) {
        Clock::rep none = 0;
        if (timing.armed)
            timing.rendered.compare_exchange_strong(none, Clock::now().time_since_epoch().count());
    };
    vonel::Form1Services services = vonel::Form1Services::system();
    auto output = std::make_unique<vonel::FluidSynthOutput>(config);
    vonel::FluidSynthOutput* sound = output.get();
    services.midi = std::make_unique<NoteOnWatch>(std::move(output), timing);
    services.scoreFolder = scoreFolder;
    services.reportScoreError = [](const QString& message) { std::fprintf(stderr, "%s\n", qPrintable(message)); };

    vonel::Form1 form(std::move(services));
    vonel::centreOnScreen(form);
    form.show();
    vonel::unloadWithTheApplication(app, form);

    QSocketNotifier commands(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&commands, &QSocketNotifier::activated, [&form, &commands, &timing] {
        std::string word;
        int key = 0;
        if (!(std::cin >> word)) {
            commands.setEnabled(false);
            QCoreApplication::quit();
            return;
        }
        if (word == "press" && std::cin >> key && key >= 0 && key < vonel::kKeyCount) {
            timing.armed = false;
            timing.rendered = 0;
            timing.pressed = Clock::now();
            click(form, key);
            vonel::bench::say("pressed");
            QTimer::singleShot(100, [&timing] {
                const Clock::rep rendered = timing.rendered;
                const double ms =
                    std::chrono::duration<double, std::milli>(Clock::time_point(Clock::duration(rendered)) - timing.pressed)
                        .count();
                vonel::bench::say(rendered == 0 ? "note none" : ("note " + std::to_string(ms)).c_str());
            });
        }
    });

    vonel::bench::whenPaintedAndIdle(&form, [sound] {
        sound->waitUntilReady();
        vonel::bench::say("ready");
        const std::string driver = sound->audioDriver();
        vonel::bench::say(("driver " + (driver.empty() ? std::string("none") : driver)).c_str());
    });
    return QApplication::exec();
}

// Vonel as the idle benchmark runs it: the program's own start with its real services (the
// system's sound, whatever sound server the environment points at) and the score file in the
// folder given as argument. It says "ready" once the window is painted and idle and the sound
// has started or failed to, then "driver NAME". Each line "press KEY" read on standard input
// presses and releases key KEY (0 is the lowest) of the drawn keyboard, as a mouse would, and
// says "pressed". Standard input is watched by the event loop, which it never wakes otherwise.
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
#include <QTranslator>

#include <cstdio>
#include <iostream>
#include <string>
#include <unistd.h>

namespace {

void click(vonel::Form1& form, int key)
{
    QWidget* keyboard = form.Image4;
    const QPoint at = keyboard->mapFrom(form.Frame2, form.Shape1[static_cast<size_t>(key)]->geometry().center());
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

    vonel::Form1Services services = vonel::Form1Services::system();
    auto output = std::make_unique<vonel::FluidSynthOutput>(vonel::FluidSynthConfig::system());
    vonel::FluidSynthOutput* sound = output.get();
    services.midi = std::move(output);
    services.scoreFolder = scoreFolder;
    services.reportScoreError = [](const QString& message) { std::fprintf(stderr, "%s\n", qPrintable(message)); };

    vonel::Form1 form(std::move(services));
    vonel::centreOnScreen(form);
    form.show();
    vonel::unloadWithTheApplication(app, form);

    QSocketNotifier commands(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&commands, &QSocketNotifier::activated, [&form, &commands] {
        std::string word;
        int key = 0;
        if (!(std::cin >> word)) {
            commands.setEnabled(false);
            QCoreApplication::quit();
            return;
        }
        if (word == "press" && std::cin >> key && key >= 0 && key < vonel::kKeyCount) {
            click(form, key);
            vonel::bench::say("pressed");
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

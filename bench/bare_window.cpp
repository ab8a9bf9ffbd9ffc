// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The reference for the start-up and memory figures: a bare Qt window of Vonel's size,
// shown on the same platform. It says "main", "app" and "window" at the same steps as
// Vonel's probe, "ready" once painted and idle, then its resident memory, and quits.
// With --idle (the reference for the idle figures) the window holds a label and a button,
// says "ready" once painted and idle, and stays open until it is killed.
// It links Qt Widgets alone, as a minimal program of its kind would: one probe with two
// modes would make the bare window load FluidSynth and its libraries too.

#include "app/layout.h"
#include "bench/first_paint.h"
#include "bench/resident_memory.h"
#include "model/rounding.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <string>

namespace {
// Both probes wait this long once idle before reading their resident memory.
constexpr int kSettleMs = 250;
} // namespace

int main(int argc, char* argv[])
{
    vonel::bench::say("main");
    QApplication app(argc, argv);
    vonel::bench::say("app");

    QWidget window;
    window.setFixedSize(vonel::roundToInt32(vonel::layout::kClientWidth / 15.0),
                        vonel::roundToInt32(vonel::layout::kClientHeight / 15.0));
    if (const QScreen* screen = window.screen())
        window.move(screen->availableGeometry().center() - window.rect().center());
    const bool idle = argc > 1 && QString::fromLocal8Bit(argv[1]) == QLatin1String("--idle");
    if (idle) {
        auto* label = new QLabel(QStringLiteral("Label"), &window);
        label->move(10, 10);
        auto* button = new QPushButton(QStringLiteral("Button"), &window);
        button->move(10, 40);
    }
    vonel::bench::say("window");
    window.show();

    if (idle) {
        vonel::bench::whenPaintedAndIdle(&window, [] { vonel::bench::say("ready"); });
        return QApplication::exec();
    }

    vonel::bench::whenPaintedAndIdle(&window, [] {
        vonel::bench::say("ready");
        QTimer::singleShot(kSettleMs, [] {
            vonel::bench::say(("rss " + std::to_string(vonel::bench::residentKilobytes())).c_str());
            QCoreApplication::quit();
        });
    });
    return QApplication::exec();
}

// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/first_paint.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace vonel::bench {

namespace {

// Watches every event of the application until a widget of the window receives its first
// paint; the whole window is painted in that same pass, before the zero timer can run.
class FirstPaintWatch final : public QObject {
public:
    FirstPaintWatch(QWidget* window, std::function<void()> idle)
        : QObject(QCoreApplication::instance()), window_(window), idle_(std::move(idle))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget == window_ || window_->isAncestorOf(widget)) {
                QCoreApplication::instance()->removeEventFilter(this);
                QTimer::singleShot(0, QCoreApplication::instance(), std::move(idle_));
                deleteLater();
            }
        }
        return false;
    }

private:
    QWidget* window_;
    std::function<void()> idle_;
};

} // namespace

void whenPaintedAndIdle(QWidget* window, std::function<void()> idle)
{
    new FirstPaintWatch(window, std::move(idle));
}

void say(const char* line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

} // namespace vonel::bench

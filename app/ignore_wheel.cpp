// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ignore_wheel.h"

#include <QEvent>
#include <QObject>
#include <QWidget>

namespace vonel {

namespace {

class WheelSink : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Wheel) {
            event->accept(); // taken here, so no parent scrolls instead
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void ignoreWheel(QWidget* widget)
{
    widget->installEventFilter(new WheelSink(widget));
}

} // namespace vonel

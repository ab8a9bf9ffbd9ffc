// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's real message boxes, met by a test from inside their own event loop.

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>

namespace vonel::testing {

// Once a modal message box is open, calls `act` with it from inside the box's own event
// loop; `act` answers it. A box left open after `act` is closed, so that a failed test
// does not hang. Gives up after `patienceMs` without a box.
inline void whenMessageBoxOpens(std::function<void(QMessageBox&)> act, int patienceMs = 5000)
{
    auto* poll = new QTimer(qApp);
    poll->setInterval(10);
    auto waited = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, waited, act = std::move(act), patienceMs] {
        QPointer<QMessageBox> box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box && (*waited += poll->interval()) < patienceMs)
            return;
        poll->stop();
        poll->deleteLater();
        if (!box)
            return;
        act(*box);
        if (box && box->isVisible())
            box->reject();
    });
    poll->start();
}

// The texts of the box's buttons, without the marks of their shortcut letters.
inline QStringList buttonTexts(const QMessageBox& box)
{
    QStringList texts;
    for (const QAbstractButton* button : box.buttons())
        texts.append(button->text().remove(QLatin1Char('&')));
    texts.sort();
    return texts;
}

} // namespace vonel::testing

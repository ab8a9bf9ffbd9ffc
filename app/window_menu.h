// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The menu a right-click opens on the main window outside the drawn keyboard, whose items'
// shortcuts work anywhere in the window. A right-click on the keyboard stays a key press.

#include <QKeySequence>
#include <QObject>

#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace vonel {

class WindowMenu final : public QObject {
    Q_OBJECT
public:
    // `keyboard` is the picture that takes the keyboard's presses: no menu opens over it.
    WindowMenu(QWidget& window, QWidget& keyboard);

    QAction* addItem(const QString& text, const QKeySequence& shortcut, std::function<void()> triggered);
    // An item made elsewhere (a switch with a state of its own).
    void addItem(QAction* action);
    QMenu* menu() const { return menu_; }

private:
    QWidget& window_;
    QMenu* menu_;
};

} // namespace vonel

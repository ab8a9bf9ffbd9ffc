// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window_menu.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

namespace vonel {

WindowMenu::WindowMenu(QWidget& window, QWidget& keyboard)
    : QObject(&window), window_(window), menu_(new QMenu(&window))
{
    menu_->setObjectName(QStringLiteral("WindowMenu"));
    menu_->setToolTipsVisible(true); // a disabled item's tooltip says why
    // A right-click on a control without a menu of its own reaches the window, which opens
    // this one; on the keyboard it presses a key, and goes no further.
    window.setContextMenuPolicy(Qt::CustomContextMenu);
    keyboard.setContextMenuPolicy(Qt::PreventContextMenu);
    connect(&window, &QWidget::customContextMenuRequested, menu_,
            [this](const QPoint& position) { menu_->popup(window_.mapToGlobal(position)); });
}

QAction* WindowMenu::addItem(const QString& text, const QKeySequence& shortcut, std::function<void()> triggered)
{
    auto* action = new QAction(text, &window_);
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, [triggered = std::move(triggered)] { triggered(); });
    window_.addAction(action); // the shortcut, even while the menu is closed
    menu_->addAction(action);
    return action;
}

void WindowMenu::addItem(QAction* action)
{
    menu_->addAction(action);
}

} // namespace vonel

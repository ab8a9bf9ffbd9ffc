// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "progress/spellings_view.h"

#include "progress/progress_words.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QToolTip>

namespace vonel {

SpellingsView::SpellingsView(QLocale locale, QWidget* parent) : QWidget(parent), locale_(std::move(locale))
{
    // Mouse tracking delivers mouseMoveEvent without a button held, so the hovered spelling
    // follows the pointer.
    setMouseTracking(true);
}

void SpellingsView::setFigures(const ProgressFigures& figures)
{
    // Only the spellings' figures are kept. The view is then repainted and the subclass hook is
    // called.
    figures_ = figures.spellings;
    update();
    figuresOrSelectionChanged();
}

void SpellingsView::setSelected(int spelling)
{
    // Setting the same spelling again neither repaints nor calls the hook. This method never
    // emits; only choose does.
    if (spelling == selected_)
        return;
    selected_ = spelling;
    update();
    figuresOrSelectionChanged();
}

void SpellingsView::choose(int spelling)
{
    setSelected(spelling);
    // Emits even when the spelling was already selected, so a second click is still reported.
    emit spellingSelected(spelling);
}

bool SpellingsView::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int spelling = spellingAt(help->pos());
        // Outside any spelling, a tooltip already shown is hidden.
        if (spelling >= 0)
            QToolTip::showText(help->globalPos(), figuresTooltip(spelling, figuresOf(spelling), locale_), this);
        else
            QToolTip::hideText();
        // The tooltip event counts as handled here, so QWidget never shows its own tooltip.
        return true;
    }
    return QWidget::event(event);
}

void SpellingsView::mouseMoveEvent(QMouseEvent* event)
{
    hover(spellingAt(event->position()));
}

void SpellingsView::leaveEvent(QEvent*)
{
    hover(-1);
}

void SpellingsView::hover(int spelling)
{
    // spellingHovered is emitted only when the hovered spelling changes, and -1 is emitted when
    // the pointer leaves.
    if (spelling == hovered_)
        return;
    hovered_ = spelling;
    update();
    emit spellingHovered(spelling);
}

void SpellingsView::mousePressEvent(QMouseEvent* event)
{
    const int spelling = spellingAt(event->position());
    if (spelling >= 0)
        choose(spelling);
}

} // namespace vonel

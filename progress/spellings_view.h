// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the Progrès window's staff and keyboard share: the figures of the 68 spellings, the
// one under the pointer and the one selected, and a tooltip naming a spelling's figures.

#include "journal/progress_figures.h"

#include <QLocale>
#include <QWidget>

#include <array>

namespace vonel {

class SpellingsView : public QWidget {
    Q_OBJECT
public:
    explicit SpellingsView(QLocale locale, QWidget* parent = nullptr);

    void setFigures(const ProgressFigures& figures);
    void setSelected(int spelling); // -1: none
    int selected() const { return selected_; }

    // The spelling drawn at a point, -1 for none.
    virtual int spellingAt(QPointF point) const = 0;

signals:
    void spellingSelected(int spelling);
    void spellingHovered(int spelling); // -1 when the pointer leaves the spellings

protected:
    bool event(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

    // Selects a spelling as a click on it would.
    void choose(int spelling);
    // After the figures or the selection changed.
    virtual void figuresOrSelectionChanged() {}

    const SpellingFigures& figuresOf(int spelling) const { return figures_[static_cast<size_t>(spelling)]; }
    const QLocale& locale() const { return locale_; }
    int hovered() const { return hovered_; }

private:
    void hover(int spelling);

    QLocale locale_;
    std::array<SpellingFigures, kSpellingCount> figures_{};
    int hovered_ = -1;
    int selected_ = -1;
};

} // namespace vonel

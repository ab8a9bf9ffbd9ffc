// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The grand staff with the 68 spellings as note heads, each coloured by how well it is read;
// a hover names a note's figures, a click or the arrow keys select one.

#include "journal/progress_figures.h"
#include "progress/staff_places.h"

#include <QLocale>
#include <QPixmap>
#include <QWidget>

namespace vonel {

class GrandStaffView final : public QWidget {
    Q_OBJECT
public:
    explicit GrandStaffView(QLocale locale, QWidget* parent = nullptr);

    void setNoteTable(const NoteTable& table);
    void setFigures(const ProgressFigures& figures);
    void setSelected(int spelling); // -1: none
    int selected() const { return selected_; }

    // The centre of a spelling's head, and the spelling whose head or accidental lies at a
    // point (-1 for none).
    QPointF headCentre(int spelling) const;
    int spellingAt(QPointF point) const;
    QColor colourOf(int spelling) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void spellingSelected(int spelling);
    void spellingHovered(int spelling); // -1 when the pointer leaves the notes

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    double staffLeft() const;
    double columnX(int column) const;
    double lineY(bool treble, int step) const;
    void announce();

    QLocale locale_;
    StaffPlaces places_{};
    std::array<SpellingFigures, kSpellingCount> figures_{};
    QPixmap clefs_;
    int hovered_ = -1;
    int selected_ = -1;
};

} // namespace vonel

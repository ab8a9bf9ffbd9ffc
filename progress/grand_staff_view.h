// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The grand staff with the 68 spellings as note heads, each coloured by how well it is read;
// a hover names a note's figures, a click or the arrow keys select one.

#include "progress/spellings_view.h"
#include "progress/staff_places.h"

#include <QPixmap>

namespace vonel {

class GrandStaffView final : public SpellingsView {
    Q_OBJECT
public:
    explicit GrandStaffView(QLocale locale, QWidget* parent = nullptr);

    void setNoteTable(const NoteTable& table);
    // The centre of a spelling's head, and the spelling whose head or accidental lies at a
    // point (-1 for none).
    QPointF headCentre(int spelling) const;
    int spellingAt(QPointF point) const override;
    QColor colourOf(int spelling) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void figuresOrSelectionChanged() override;

private:
    double staffLeft() const;
    double columnX(int column) const;
    double lineY(bool treble, int step) const;

    StaffPlaces places_{};
    QPixmap clefs_;
};

} // namespace vonel

// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The staff panel Frame3: the grand staff with its clefs, the note and accidental pictures,
// the ledger lines and the training note's name, built from the layout table.

#include "controls/controls.h"
#include "model/note_table.h"
#include "staff/staff_display.h"

#include <QFrame>

#include <array>

class QLabel;

namespace vonel {

class StaffPanel final : public QFrame {
    Q_OBJECT
public:
    explicit StaffPanel(QWidget* parent);

    // What the note table is computed from: the panel's height and its lines, in twips.
    StaffGeometry geometry() const;

    // Puts spelling `index` of `table` on the staff, or takes every note symbol away.
    void ShowNote(const NoteTable& table, int32_t index);
    void ClearStaff();

    // The training note's name over the staff (Label6).
    void showName(const QString& name);
    void hideName();

private:
    StaffControls noteControls();

    QLabel* Label6 = nullptr;
    PictureControl* Image1 = nullptr;
    std::array<PictureControl*, 2> Image2{};
    std::array<PictureControl*, 2> Image3{};
    LineControl* Line0 = nullptr;
    std::array<LineControl*, 6> Line1{};
    std::array<LineControl*, 6> Line2{};
    LineControl* Line3 = nullptr;
};

} // namespace vonel

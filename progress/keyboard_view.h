// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The 48 keys drawn and coloured by how well their spellings are read: a black key split
// between its sharp (left half) and its flat (right half).

#include "progress/spellings_view.h"

#include <array>
#include <vector>

namespace vonel {

class KeyboardView final : public SpellingsView {
    Q_OBJECT
public:
    explicit KeyboardView(QLocale locale, QWidget* parent = nullptr);

    void setNoteTable(const NoteTable& table);
    // The area a spelling colours (a whole white key, half a black key), and the spelling
    // drawn at a point (-1 for none).
    QRectF spellingArea(int spelling) const;
    int spellingAt(QPointF point) const override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRectF keyRect(int key) const;

    std::array<std::vector<int>, 48> spellingsOfKey_{}; // sharp first, then flat
    std::array<int, kSpellingCount> keyOf_{};
};

} // namespace vonel

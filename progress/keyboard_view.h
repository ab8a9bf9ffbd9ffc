// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The 48 keys drawn and coloured by how well their spellings are read: a black key split
// between its sharp (left half) and its flat (right half).

#include "journal/progress_figures.h"

#include <QLocale>
#include <QWidget>

#include <array>
#include <vector>

namespace vonel {

class KeyboardView final : public QWidget {
    Q_OBJECT
public:
    explicit KeyboardView(QLocale locale, QWidget* parent = nullptr);

    void setNoteTable(const NoteTable& table);
    void setFigures(const ProgressFigures& figures);
    void setSelected(int spelling);

    // The area a spelling colours (a whole white key, half a black key), and the spelling
    // drawn at a point (-1 for none).
    QRectF spellingArea(int spelling) const;
    int spellingAt(QPointF point) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void spellingSelected(int spelling);
    void spellingHovered(int spelling); // -1 when the pointer leaves the keys

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QRectF keyRect(int key) const;

    QLocale locale_;
    std::array<std::vector<int>, 48> spellingsOfKey_{}; // sharp first, then flat
    std::array<int, kSpellingCount> keyOf_{};
    std::array<SpellingFigures, kSpellingCount> figures_{};
    int selected_ = -1;
    int hovered_ = -1;
};

} // namespace vonel

// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The figures as tables a screen reader can walk: one row per spelling asked, one row per day.

#include "journal/progress_figures.h"

#include <QAbstractTableModel>
#include <QLocale>

#include <vector>

namespace vonel {

// Table model for the spellings. spellingAt and rowOf translate between view rows and spelling
// numbers, because rows skip spellings never asked.
class SpellingTableModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    // ColumnCount comes last, so it equals the number of real columns and is what columnCount
    // returns.
    enum Column { Note, Asked, Found, Share, Median, ColumnCount };

    explicit SpellingTableModel(QLocale locale, QObject* parent = nullptr);
    void setFigures(const ProgressFigures& figures);
    // The spelling (0..67) shown on `row`.
    int spellingAt(int row) const { return rows_.at(static_cast<size_t>(row)); }
    int rowOf(int spelling) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QLocale locale_;
    // Spelling number of each row, ascending. Only spellings with asked > 0 appear.
    std::vector<int> rows_;
    // Figures for every spelling, indexed by spelling number rather than by row.
    std::vector<SpellingFigures> figures_;
};

// Table model with one row per day of the figures, in their given order.
class DayTableModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    // ColumnCount comes last, so it equals the number of real columns.
    enum Column { Day, Asked, Share, Median, Minutes, ColumnCount };

    explicit DayTableModel(QLocale locale, QObject* parent = nullptr);
    void setFigures(const ProgressFigures& figures);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QLocale locale_;
    // Copy of the figures' days. Row n shows days_[n].
    std::vector<DayFigures> days_;
};

} // namespace vonel

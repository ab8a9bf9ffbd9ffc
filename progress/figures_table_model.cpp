// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "progress/figures_table_model.h"

#include "progress/progress_words.h"

#include <algorithm>
#include <cmath>

namespace vonel {

namespace {

// Rounds the found share to a whole percent and joins it to its sign with a no-break space, so the
// two never wrap apart. For example, 2 found of 3 asked gives 66.67, which lround makes 67. A zero
// asked count gives an empty string and avoids dividing by zero.
QString percentText(int found, int asked, const QLocale& locale)
{
    return asked > 0 ? locale.toString(static_cast<int>(std::lround(100.0 * found / asked))) + QStringLiteral("\u00a0%")
                     : QString();
}

// An empty optional is shown as a dash instead of a time in words.
QString medianText(const std::optional<int>& ms, const QLocale& locale)
{
    return ms ? secondsInWords(*ms, locale) : QStringLiteral("—");
}

} // namespace

SpellingTableModel::SpellingTableModel(QLocale locale, QObject* parent)
    : QAbstractTableModel(parent), locale_(std::move(locale))
{
}

// Both vectors are rebuilt between beginResetModel and endResetModel, so attached views drop every
// old index and row before reading the new figures. A spelling with zero asks gets no row.
void SpellingTableModel::setFigures(const ProgressFigures& figures)
{
    beginResetModel();
    rows_.clear();
    // figures_ keeps every spelling's figures, indexed by spelling number, while rows_ lists only
    // the spellings asked at least once, in ascending order. The loop reads figures.spellings at
    // each index below kSpellingCount.
    figures_.assign(figures.spellings.begin(), figures.spellings.end());
    for (int i = 0; i < kSpellingCount; ++i)
        if (figures.spellings[static_cast<size_t>(i)].asked > 0)
            rows_.push_back(i);
    endResetModel();
}

// Linear search through rows_. With rows_ {3, 7, 12}, rowOf(7) is 1 and rowOf(5) is -1, which
// callers read as a spelling without a row.
int SpellingTableModel::rowOf(int spelling) const
{
    const auto it = std::find(rows_.begin(), rows_.end(), spelling);
    return it == rows_.end() ? -1 : static_cast<int>(it - rows_.begin());
}

// A flat table: a valid parent asks for children, and there are none.
int SpellingTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int SpellingTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant SpellingTableModel::data(const QModelIndex& index, int role) const
{
    // rowCount() with its default parent is rows_.size(). This bound keeps spellingAt's at() from
    // throwing on a row past the end.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const int spelling = spellingAt(index.row());
    const SpellingFigures& f = figures_[static_cast<size_t>(spelling)];
    // Alignment is answered before the role filter for every column: the note name is left-aligned
    // and the numbers are right-aligned so digits line up.
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(index.column() == Note ? Qt::AlignLeft | Qt::AlignVCenter
                                                          : Qt::AlignRight | Qt::AlignVCenter);
    // AccessibleTextRole gets the same text as DisplayRole, so a screen reader reads exactly what
    // the cell shows.
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return {};
    switch (index.column()) {
    case Note: return spellingInWords(spelling);
    case Asked: return locale_.toString(f.asked);
    case Found: return locale_.toString(f.found);
    case Share: return percentText(f.found, f.asked, locale_);
    case Median: return medianText(f.medianFoundMs, locale_);
    default: return {};
    }
}

// Only horizontal display headers are given here; vertical headers and other roles go to the base
// class.
QVariant SpellingTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case Note: return QStringLiteral("Note");
    case Asked: return QStringLiteral("Demandées");
    case Found: return QStringLiteral("Trouvées");
    case Share: return QStringLiteral("Part trouvée");
    case Median: return QStringLiteral("Temps médian");
    default: return {};
    }
}

DayTableModel::DayTableModel(QLocale locale, QObject* parent)
    : QAbstractTableModel(parent), locale_(std::move(locale))
{
}

void DayTableModel::setFigures(const ProgressFigures& figures)
{
    beginResetModel();
    // Copied whole: one row per entry of figures.days, in the order given, including days with
    // nothing asked.
    days_ = figures.days;
    endResetModel();
}

int DayTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(days_.size());
}

int DayTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant DayTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const DayFigures& d = days_[static_cast<size_t>(index.row())];
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(index.column() == Day ? Qt::AlignLeft | Qt::AlignVCenter
                                                         : Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return {};
    switch (index.column()) {
    // The pattern uses the locale's abbreviated day and month names with a four-digit year.
    case Day: return locale_.toString(d.day, QStringLiteral("ddd d MMM yyyy"));
    case Asked: return locale_.toString(d.asked);
    case Share: return percentText(d.found, d.asked, locale_);
    case Median: return medianText(d.medianFoundMs, locale_);
    // The 'f' format with zero decimals rounds the minutes to a whole number.
    case Minutes: return locale_.toString(d.minutesPractised, 'f', 0);
    default: return {};
    }
}

QVariant DayTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case Day: return QStringLiteral("Jour");
    case Asked: return QStringLiteral("Demandées");
    case Share: return QStringLiteral("Part trouvée");
    case Median: return QStringLiteral("Temps médian");
    case Minutes: return QStringLiteral("Minutes");
    default: return {};
    }
}

} // namespace vonel

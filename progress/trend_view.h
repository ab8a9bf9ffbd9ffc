// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Day by day: notes asked, share found, median time to find and minutes practised, four
// small charts over one row of dates.

#include "journal/progress_figures.h"

#include <QLocale>
#include <QWidget>

#include <vector>

namespace vonel {

class TrendView final : public QWidget {
    Q_OBJECT
public:
    explicit TrendView(QLocale locale, QWidget* parent = nullptr);

    void setFigures(const ProgressFigures& figures);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLocale locale_;
    std::vector<DayFigures> days_;
};

} // namespace vonel

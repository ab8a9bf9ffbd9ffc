// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A journal stand-in for the Progrès window: figures set by the test, the queries it was
// asked, a CSV to export or a failure to report, a problem to say.

#include "journal/progress_figures.h"

#include <QIODevice>

#include <vector>

namespace vonel::testing {

class FixtureProgressSource final : public ProgressSource {
public:
    ProgressFigures answer;
    QString problemText;
    QByteArray csv = "shown_utc,spelling,found\n2026-12-13T20:00:00.000Z,28,1\n";
    QString exportError; // not empty: the export fails with it
    std::vector<ProgressQuery> queries;
    int exports = 0;

    ProgressFigures figures(const ProgressQuery& query) override
    {
        queries.push_back(query);
        return answer;
    }
    bool exportCsv(QIODevice& out, QString* error) override
    {
        ++exports;
        if (!exportError.isEmpty()) {
            out.write("half a row,");
            *error = exportError;
            return false;
        }
        return out.write(csv) == csv.size();
    }
    QString problem() const override { return problemText; }
};

inline SpellingFigures spellingFigures(int asked, int found, std::optional<int> medianMs)
{
    SpellingFigures f;
    f.asked = asked;
    f.found = found;
    f.medianFoundMs = medianMs;
    return f;
}

// A few notes over two days: a low "Do" read well, a "Sol#" of the bass read badly and
// slowly, a "Mi" of the treble never found, a "Si" found every time but slowly.
inline ProgressFigures normalFigures()
{
    ProgressFigures f;
    f.spellings[0] = spellingFigures(10, 10, 1200);
    f.spellings[28] = spellingFigures(11, 4, 3800);
    f.spellings[40] = spellingFigures(4, 0, std::nullopt);
    f.spellings[50] = spellingFigures(6, 6, 6500);
    DayFigures first;
    first.day = QDate(2026, 12, 12);
    first.asked = 15;
    first.found = 9;
    first.medianFoundMs = 2100;
    first.minutesPractised = 2.5;
    DayFigures second = first;
    second.day = QDate(2026, 12, 13);
    second.asked = 16;
    second.found = 11;
    second.medianFoundMs = 1900;
    f.days = {first, second};
    f.sessions = 2;
    return f;
}

} // namespace vonel::testing

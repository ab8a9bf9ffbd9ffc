// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the answer journal tells about the learner's progress, as plain values: the figures
// per spelled note and per day over a period, and the source the Progrès window reads them
// from. No widgets, no database: the journal fills these, the window draws them.

#include "model/note_table.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <array>
#include <optional>
#include <vector>

class QIODevice;

namespace vonel {

// The period the figures cover.
enum class ProgressPeriod { LastSession, Last7Days, Last30Days, Everything };

struct ProgressQuery {
    ProgressPeriod period = ProgressPeriod::Last7Days;
    // Sessions answered "Non" at Stop are left out unless asked for.
    bool includeNotKept = false;
    // "Now", in local time: the 7 and 30 days are counted back from its day.
    QDateTime now;
};

// One spelled note (index 0..67 of the note table) over the period.
struct SpellingFigures {
    int asked = 0;                        // notes shown
    int found = 0;                        // of them, found before their time ran out
    std::optional<int> medianFoundMs;     // median time to find, over the found ones
};

// One local calendar day with answers in the period.
struct DayFigures {
    QDate day;                            // local date
    int asked = 0;
    int found = 0;
    std::optional<int> medianFoundMs;
    double minutesPractised = 0;          // training time of the sessions, paused time excluded
};

struct ProgressFigures {
    std::array<SpellingFigures, kSpellingCount> spellings{};
    std::vector<DayFigures> days;         // ascending, only days with answers
    int sessions = 0;                     // training sessions with at least one answer

    bool empty() const { return days.empty(); }
};

// Where the Progrès window reads from. Implemented by the answer journal; tests give fixtures.
class ProgressSource {
public:
    virtual ~ProgressSource() = default;
    // The figures for the query; empty figures when the journal holds nothing or cannot be
    // read (problem() then says why).
    virtual ProgressFigures figures(const ProgressQuery& query) = 0;
    // Every answer as CSV (a header row, one row per answer, ISO 8601 times), all sessions
    // included. False with `error` set to a French sentence on failure.
    virtual bool exportCsv(QIODevice& out, QString* error) = 0;
    // Why the journal cannot be written or read, in French, once something went wrong;
    // empty while all is well.
    virtual QString problem() const = 0;
};

} // namespace vonel

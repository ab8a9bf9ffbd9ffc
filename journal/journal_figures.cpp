// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/journal_figures.h"

#include "journal/journal_database.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <unordered_map>

namespace vonel {

namespace {

// Holds one training from the sessions table, keyed by id. `seen` makes its practised time count
// once, on the first answer of it that is kept.
struct SessionRow {
    qint64 practisedMs = 0;
    bool counted = true;  // its outcome lets it into the figures
    bool seen = false;    // it has an answer in the period
};

// The local calendar day of UTC instants given in ascending order; the time zone is asked
// only when a day boundary is crossed, so a year of answers costs a few hundred lookups.
class LocalDays {
public:
    // The day's bounds are the half-open range [startMs_, endMs_), taken from startOfDay, so days
    // of 23 or 25 hours are covered. `day_` starts invalid, so the first call always converts.
    QDate dayOf(qint64 utcMs)
    {
        if (!day_.isValid() || utcMs < startMs_ || utcMs >= endMs_) {
            day_ = QDateTime::fromMSecsSinceEpoch(utcMs, Qt::LocalTime).date();
            startMs_ = day_.startOfDay(Qt::LocalTime).toMSecsSinceEpoch();
            endMs_ = day_.addDays(1).startOfDay(Qt::LocalTime).toMSecsSinceEpoch();
        }
        return day_;
    }

private:
    QDate day_;
    qint64 startMs_ = 0;
    qint64 endMs_ = 0;
};

// Only "not_kept" is left out, and only when includeNotKept is false; "kept" and "unasked" always
// count.
bool readSessions(JournalDatabase& db, bool includeNotKept, std::unordered_map<qint64, SessionRow>* sessions,
                  QString* reason)
{
    JournalStatement rows(db, "SELECT id, practised_ms, outcome FROM sessions");
    while (rows.next()) {
        SessionRow& row = (*sessions)[rows.integer(0)];
        row.practisedMs = rows.integer(1);
        row.counted = includeNotKept || rows.text(2) != QLatin1String("not_kept");
    }
    if (!rows.done()) {
        *reason = db.failure(rows.code());
        return false;
    }
    return true;
}

// The latest training that counts and has a note asked to the end; none when there is none.
bool lastSession(JournalDatabase& db, const std::unordered_map<qint64, SessionRow>& sessions,
                 std::optional<qint64>* last, QString* reason)
{
    // Picks sessions with at least one answer not cut short, highest id first; the first one that
    // counts wins. This takes a higher id to mean a later training.
    JournalStatement rows(db, "SELECT DISTINCT session_id FROM answers WHERE ending <> 'stopped' "
                              "ORDER BY session_id DESC");
    while (rows.next()) {
        const auto it = sessions.find(rows.integer(0));
        if (it != sessions.end() && it->second.counted) {
            *last = it->first;
            return true;
        }
    }
    if (!rows.done()) {
        *reason = db.failure(rows.code());
        return false;
    }
    return true;
}

} // namespace

// Reorders `values` in place. For an odd size, [4,1,9] gives 4. For an even size, [5,1,3,2] puts 3
// at index 2; the largest value below it is 2, and lround(2.5) gives 3.
std::optional<int> medianOf(std::vector<int>& values)
{
    if (values.empty())
        return std::nullopt;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    if (values.size() % 2 == 1)
        return *middle;
    const int below = *std::max_element(values.begin(), middle);
    return static_cast<int>(std::lround((static_cast<double>(below) + *middle) / 2));
}

bool readProgressFigures(JournalDatabase& db, const ProgressQuery& query, ProgressFigures* figures,
                         QString* reason)
{
    *figures = ProgressFigures{};
    std::unordered_map<qint64, SessionRow> sessions;
    if (!readSessions(db, query.includeNotKept, &sessions, reason))
        return false;

    const QDate today = (query.now.isValid() ? query.now : QDateTime::currentDateTime()).toLocalTime().date();
    qint64 fromMs = std::numeric_limits<qint64>::min();
    std::optional<qint64> onlySession;
    switch (query.period) {
    case ProgressPeriod::LastSession:
        if (!lastSession(db, sessions, &onlySession, reason))
            return false;
        // No training qualifies, so the figures stay empty and this still succeeds.
        if (!onlySession)
            return true;
        break;
    case ProgressPeriod::Last7Days:
        // Starts six days before today, so today and the six days before it make seven calendar
        // days; the thirty-day case works the same way.
        fromMs = today.addDays(-6).startOfDay(Qt::LocalTime).toMSecsSinceEpoch();
        break;
    case ProgressPeriod::Last30Days:
        fromMs = today.addDays(-29).startOfDay(Qt::LocalTime).toMSecsSinceEpoch();
        break;
    case ProgressPeriod::Everything:
        break;
    }

    // Rows come in the order of the table or of the index searched, not sorted (a sort over a
    // year of answers would cost more than the rest): days are gathered by date.
    const char* sql = onlySession ? "SELECT session_id, shown_utc_ms, spelling, ending, time_to_find_ms FROM answers "
                                    "WHERE session_id = ?1"
                      : query.period == ProgressPeriod::Everything
                          ? "SELECT session_id, shown_utc_ms, spelling, ending, time_to_find_ms FROM answers"
                          : "SELECT session_id, shown_utc_ms, spelling, ending, time_to_find_ms FROM answers "
                            "WHERE shown_utc_ms >= ?1";
    JournalStatement rows(db, sql);
    // The Everything query has no ?1, and the binding's result is not checked, so that query reads
    // every row.
    rows.bind(1, onlySession.value_or(fromMs));

    struct Day {
        DayFigures figures;
        std::vector<int> foundTimes;
    };
    std::map<QDate, Day> days;
    std::array<std::vector<int>, kSpellingCount> foundTimes;
    LocalDays localDays;
    // Points into `days`. std::map keeps element addresses stable across insertions, so the
    // pointer stays valid while later days are added.
    Day* day = nullptr;
    while (rows.next()) {
        // Here 'f' means found, 't' timed out and 's' stopped.
        const char ending = rows.firstByte(3);
        const qint64 spelling = rows.integer(2);
        if (ending == 's' || spelling < 0 || spelling >= kSpellingCount)
            continue; // cut short by Stop: neither found nor missed
        const auto session = sessions.find(rows.integer(0));
        // Answers whose session is missing or not counted are skipped.
        if (session == sessions.end() || !session->second.counted)
            continue;

        const QDate date = localDays.dayOf(rows.integer(1));
        if (day == nullptr || day->figures.day != date) {
            day = &days[date];
            day->figures.day = date;
        }
        SpellingFigures& spellingFigures = figures->spellings[static_cast<size_t>(spelling)];
        ++day->figures.asked;
        ++spellingFigures.asked;
        // A timed-out note counts as asked, not found, and adds no time.
        if (ending == 'f') {
            ++day->figures.found;
            ++spellingFigures.found;
            if (!rows.isNull(4)) {
                // A null time is not collected. Other times are clamped to 0..INT_MAX before they
                // go into the int vectors.
                const int ms = static_cast<int>(std::clamp<qint64>(rows.integer(4), 0, std::numeric_limits<int>::max()));
                foundTimes[static_cast<size_t>(spelling)].push_back(ms);
                day->foundTimes.push_back(ms);
            }
        }
        // A training's minutes go to the day of the first of its answers met in row order. Since
        // rows are unsorted, that is not always its earliest day.
        if (!session->second.seen) {
            session->second.seen = true;
            ++figures->sessions;
            day->figures.minutesPractised += static_cast<double>(session->second.practisedMs) / 60000.0;
        }
    }
    // Partly gathered figures are cleared so that a failure returns nothing half-built.
    if (!rows.done()) {
        *reason = db.failure(rows.code());
        *figures = ProgressFigures{};
        return false;
    }
    figures->days.reserve(days.size());
    // The map orders dates ascending, so figures->days comes out oldest first.
    for (auto& [date, gathered] : days) {
        gathered.figures.medianFoundMs = medianOf(gathered.foundTimes);
        figures->days.push_back(gathered.figures);
    }
    for (int s = 0; s < kSpellingCount; ++s)
        figures->spellings[static_cast<size_t>(s)].medianFoundMs = medianOf(foundTimes[static_cast<size_t>(s)]);
    return true;
}

} // namespace vonel

// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/generated_answers.h"

#include <QIODevice>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>

namespace vonel::bench {

namespace {

// How hard a spelling is for this learner: accidentals and ledger lines more than the rest.
double difficulty(int spelling)
{
    const int position = spelling % kSpellingsPerOctave;
    const bool accidental = position == 1 || position == 2 || position == 4 || position == 5 || position == 8
        || position == 9 || position == 11 || position == 12 || position == 14 || position == 15;
    const bool ledger = spelling <= 6 || spelling == 34 || spelling == 35 || spelling >= 63;
    // The result runs from 0.15 for a spelling that is none of these to 0.85, as for an accidental
    // on ledger lines below the treble range: 0.15 + 0.35 + 0.25 + 0.1.
    return 0.15 + (accidental ? 0.35 : 0) + (ledger ? 0.25 : 0) + (spelling < kFirstTrebleSpelling ? 0.1 : 0);
}

// Reorders the caller's vector in place. After nth_element nothing before the middle is greater
// than it, so for an even count the lower middle is the largest of that first half; the mean is
// truncated, so {1000, 1001} gives 1000.
std::optional<int> medianOf(std::vector<int>& times)
{
    if (times.empty())
        return std::nullopt;
    const size_t middle = times.size() / 2;
    std::nth_element(times.begin(), times.begin() + static_cast<std::ptrdiff_t>(middle), times.end());
    if (times.size() % 2 == 1)
        return times[middle];
    const int upper = times[middle];
    const int lower = *std::max_element(times.begin(), times.begin() + static_cast<std::ptrdiff_t>(middle));
    return (lower + upper) / 2;
}

} // namespace

GeneratedJournal generateJournal(int count, int days, const QDate& lastDay)
{
    GeneratedJournal journal;
    // A fixed seed makes the journal the same for the same arguments; the preview builds it twice
    // and relies on that.
    std::mt19937 random(20261213);
    std::uniform_real_distribution<double> uniform(0, 1);
    std::lognormal_distribution<double> seconds(0.7, 0.45);
    // Answers aimed at per day, at least 1 and guarded against zero days: 2400 answers over 24
    // days gives 100.
    const int perDay = std::max(1, count / std::max(1, days));
    int made = 0;
    for (int d = 0; d < days && made < count; ++d) {
        // d = 0 is days - 1 days before lastDay and the last pass is lastDay itself; skipped days
        // and the random daily count can leave fewer than count answers.
        const QDate day = lastDay.addDays(d - days + 1);
        if (days > 14 && uniform(random) < 0.15)
            continue; // a day off now and then
        // Runs from 0 on the first day to 1 on the last; with one day the divisor is 1 and
        // progress stays 0.
        const double progress = static_cast<double>(d) / std::max(1, days - 1);
        const int sessionsToday = perDay > 150 ? 2 : 1;
        // Between 0.805 and 1.495 times perDay, capped by what is left: with perDay 100, from 80
        // to 149 answers.
        const int today = std::min(count - made, static_cast<int>(perDay * (0.7 + 0.6 * uniform(random)) * 1.15));
        for (int s = 0; s < sessionsToday; ++s) {
            GeneratedSession session;
            const QDateTime start(day, QTime(s == 0 ? 18 : 21, static_cast<int>(uniform(random) * 40)));
            session.startMs = start.toMSecsSinceEpoch();
            session.kept = uniform(random) > 0.08;
            qint64 at = session.startMs;
            // Each session takes an equal share, so the remainder of an odd count over two
            // sessions is dropped.
            const int inSession = today / sessionsToday;
            for (int a = 0; a < inSession && made < count; ++a, ++made) {
                GeneratedAnswer answer;
                answer.session = static_cast<int>(journal.sessions.size());
                // Naturals come up more often, as Vonel's own draw makes them.
                int spelling = static_cast<int>(uniform(random) * kSpellingCount);
                // A spelling harder than 0.4 is redrawn 40% of the time, so easier spellings come
                // up more; the redraw may land on a hard one again.
                if (difficulty(spelling) > 0.4 && uniform(random) < 0.4)
                    spelling = static_cast<int>(uniform(random) * kSpellingCount);
                answer.spelling = spelling;
                const double skill = 0.78 + 0.2 * progress;
                // The chance of finding it grows with progress and falls with difficulty: on the
                // first day a spelling of difficulty 0.85 is found with 0.78 - 0.3825 = 0.3975.
                answer.found = uniform(random) < std::clamp(skill - difficulty(spelling) * 0.45, 0.05, 0.99);
                // Set for every answer, found or not; the lognormal's seconds are scaled up by
                // difficulty (0.84 to 1.96) and down by progress (1.2 to 0.7), then capped at 4.9
                // s.
                answer.timeMs = static_cast<int>(
                    std::min(4900.0, 1000 * seconds(random) * (0.6 + 1.6 * difficulty(spelling)) * (1.2 - 0.5 * progress)));
                answer.shownMs = at;
                answer.day = day;
                // Answers are shown 5 s apart, so a session ends 5 s after its last answer and one
                // of 100 answers lasts 500 s.
                at += 5000;
                journal.answers.push_back(answer);
            }
            session.endMs = at;
            journal.sessions.push_back(session);
        }
    }
    return journal;
}

ProgressFigures GeneratedSource::figures(const ProgressQuery& query)
{
    ProgressFigures figures;
    const QDate today = query.now.date();
    std::optional<QDate> from;
    // -1 means no single session is selected.
    int onlySession = -1;
    switch (query.period) {
    case ProgressPeriod::LastSession:
        // The latest session by index that is kept, or the latest of all when not-kept ones are
        // included; with none, the figures stay empty.
        for (int s = static_cast<int>(journal_.sessions.size()) - 1; s >= 0; --s)
            if (query.includeNotKept || journal_.sessions[static_cast<size_t>(s)].kept) {
                onlySession = s;
                break;
            }
        if (onlySession < 0)
            return figures;
        break;
    // Seven days counting today: today - 6 to today.
    case ProgressPeriod::Last7Days: from = today.addDays(-6); break;
    case ProgressPeriod::Last30Days: from = today.addDays(-29); break;
    case ProgressPeriod::Everything: break;
    }

    std::array<std::vector<int>, kSpellingCount> times;
    std::map<QDate, std::vector<int>> dayTimes;
    std::map<QDate, DayFigures> days;
    // Each session is counted once, and its whole duration goes to the day of its first answer
    // that passes the filters: 100 answers at 5 s make 8.33 minutes.
    std::vector<bool> counted(journal_.sessions.size(), false);
    for (const GeneratedAnswer& answer : journal_.answers) {
        const GeneratedSession& session = journal_.sessions[static_cast<size_t>(answer.session)];
        if (!query.includeNotKept && !session.kept)
            continue;
        if (onlySession >= 0 && answer.session != onlySession)
            continue;
        const QDate day = answer.day;
        if (from && day < *from)
            continue;
        SpellingFigures& s = figures.spellings[static_cast<size_t>(answer.spelling)];
        // std::map keeps the days in date order, so figures.days comes out ascending.
        DayFigures& d = days[day];
        d.day = day;
        ++s.asked;
        ++d.asked;
        if (answer.found) {
            ++s.found;
            ++d.found;
            times[static_cast<size_t>(answer.spelling)].push_back(answer.timeMs);
            dayTimes[day].push_back(answer.timeMs);
        }
        if (!counted[static_cast<size_t>(answer.session)]) {
            counted[static_cast<size_t>(answer.session)] = true;
            ++figures.sessions;
            d.minutesPractised += (session.endMs - session.startMs) / 60000.0;
        }
    }
    // A spelling or day with no found answer gets no median.
    for (int i = 0; i < kSpellingCount; ++i)
        figures.spellings[static_cast<size_t>(i)].medianFoundMs = medianOf(times[static_cast<size_t>(i)]);
    for (auto& [day, d] : days) {
        d.medianFoundMs = medianOf(dayTimes[day]);
        figures.days.push_back(d);
    }
    return figures;
}

bool GeneratedSource::exportCsv(QIODevice& out, QString*)
{
    out.write("shown_utc,spelling,found,time_ms\n");
    // Every answer, kept or not, with its time written as 0 when not found; the result is true
    // whatever the device took.
    for (const GeneratedAnswer& answer : journal_.answers)
        out.write(QStringLiteral("%1,%2,%3,%4\n")
                      .arg(QDateTime::fromMSecsSinceEpoch(answer.shownMs, Qt::UTC).toString(Qt::ISODateWithMs))
                      .arg(answer.spelling)
                      .arg(answer.found ? 1 : 0)
                      .arg(answer.found ? answer.timeMs : 0)
                      .toUtf8());
    return true;
}

} // namespace vonel::bench

#include "trainer/note_draw.h"
#include "trainer/score_file.h"

#include <QFile>
#include <QTemporaryDir>

namespace vonel::bench {

// Each found answer rewards its spelling once, in journal order, from zero scores; the scores
// reach the table through a score file in a temporary folder, loaded as the program loads its own,
// and where the folder or the write fails the table keeps BuildNoteTable's weights.
NoteTable noteTableAfter(const GeneratedJournal& journal)
{
    NoteTable table{};
    // The staff panel's height and the Y1 of its ledger and bass lines, in twips.
    BuildNoteTable(table, StaffGeometry{2415, 2160, 1920, 1800, 1080});
    Scores scores{};
    NoteDraw draw;
    for (const GeneratedAnswer& answer : journal.answers)
        if (answer.found)
            scores[static_cast<size_t>(answer.spelling)] =
                rewardedScore(scores[static_cast<size_t>(answer.spelling)], 14706);
    QTemporaryDir folder;
    QFile file(ScoreFile(folder.path()).path());
    if (folder.isValid() && file.open(QIODevice::WriteOnly) && file.write(ScoreFile::Content(scores)) > 0) {
        file.close();
        QString error;
        draw.LoadScores(table, ScoreFile(folder.path()), &error);
    }
    return table;
}

} // namespace vonel::bench

// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The answer journal: what recording an answer costs the window's thread and the writer,
// what opening the file costs, and the Progrès window's figures (and the CSV export) over a
// year of daily practice (100,000 answers, made here) and over 1,000 answers.
//
//     bench_journal [Google Benchmark options]

#include "bench/bench_table.h"
#include "journal/answer_journal.h"
#include "journal/journal_database.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <map>
#include <memory>

namespace {

using vonel::bench::format;
using vonel::bench::printRow;
using vonel::bench::verdict;

// The Progrès window is to be painted within 150 ms with 100,000 answers and within 50 ms
// with 1,000, this query included: it must take a small part of that.
constexpr double kFiguresLargeGoalMs = 50;
constexpr double kFiguresSmallGoalMs = 5;
// Recording happens on the key's path to the sound: a queue push.
constexpr double kRecordGoalUs = 10;
constexpr double kOpenGoalMs = 10;

vonel::AnswerRecord answerAt(qint64 utcMs, int n)
{
    vonel::AnswerRecord answer;
    answer.shownUtcMs = utcMs;
    answer.spelling = (n * 37) % vonel::kSpellingCount;
    answer.ending = n % 5 == 0 ? vonel::AnswerEnding::TimedOut : vonel::AnswerEnding::Found;
    if (answer.ending == vonel::AnswerEnding::Found)
        answer.timeToFindMs = 600 + (n * 7919) % 4000;
    if (n % 4 == 0)
        answer.wrongKeys = {n % 48};
    answer.rhythmSeconds = 5;
    answer.source = n % 2 == 0 ? vonel::KeySource::Mouse : vonel::KeySource::MidiKeyboard;
    answer.practisedMs = (n % 274) * 5000;
    return answer;
}

// `answers` answers, one training a day of 274 notes every 5 s (about 23 minutes) at 18:00,
// ending yesterday; one training in ten answered "Non".
struct Practice {
    QTemporaryDir folder;
    std::unique_ptr<vonel::AnswerJournal> journal;

    explicit Practice(int answers)
    {
        journal = std::make_unique<vonel::AnswerJournal>(folder.path());
        constexpr int kPerDay = 274;
        const int days = (answers + kPerDay - 1) / kPerDay;
        const QDate first = QDate::currentDate().addDays(-days);
        int n = 0;
        for (int d = 0; d < days && n < answers; ++d) {
            const qint64 start = QDateTime(first.addDays(d), QTime(18, 0)).toMSecsSinceEpoch();
            journal->trainingStarted(start);
            for (int i = 0; i < kPerDay && n < answers; ++i, ++n)
                journal->answerEnded(answerAt(start + 5000LL * i, n));
            journal->trainingStopped(start + 5000LL * kPerDay, 5000LL * kPerDay);
            journal->outcomeChosen(d % 10 == 9 ? vonel::SessionOutcome::NotKept : vonel::SessionOutcome::Kept);
        }
        journal->flush();
    }
};

std::map<int, std::unique_ptr<Practice>> practices;

Practice& practice(int answers)
{
    auto& slot = practices[answers];
    if (!slot)
        slot = std::make_unique<Practice>(answers);
    return *slot;
}

// The figures the Progrès window asks for first (its period switch at 30 days or all).
void Figures(benchmark::State& state)
{
    Practice& p = practice(static_cast<int>(state.range(0)));
    const auto period = static_cast<vonel::ProgressPeriod>(state.range(1));
    const vonel::ProgressQuery query{period, false, QDateTime::currentDateTime()};
    int asked = 0;
    for (auto _ : state) {
        const vonel::ProgressFigures figures = p.journal->figures(query);
        asked = 0;
        for (const vonel::SpellingFigures& s : figures.spellings)
            asked += s.asked;
        benchmark::DoNotOptimize(asked);
    }
    state.counters["asked"] = asked;
}

void ExportCsv(benchmark::State& state)
{
    Practice& p = practice(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        QString error;
        if (!p.journal->exportCsv(out, &error)) {
            state.SkipWithError(qPrintable(error));
            break;
        }
        state.counters["bytes"] = static_cast<double>(out.size());
    }
}

// What the window's thread pays for one answer: the queue, not the disk.
void RecordAnswer(benchmark::State& state)
{
    QTemporaryDir folder;
    vonel::AnswerJournal journal(folder.path());
    journal.trainingStarted(0);
    journal.flush();
    int n = 0;
    for (auto _ : state) {
        journal.answerEnded(answerAt(n, n));
        if (++n % 1000 == 0) {
            state.PauseTiming();
            journal.flush();
            state.ResumeTiming();
        }
    }
    journal.flush();
}

// One answer written and committed by the writer thread, handed over and waited for.
void WriteAnswer(benchmark::State& state)
{
    QTemporaryDir folder;
    vonel::AnswerJournal journal(folder.path());
    journal.trainingStarted(0);
    journal.flush();
    int n = 0;
    for (auto _ : state) {
        journal.answerEnded(answerAt(n, n));
        journal.flush();
        ++n;
    }
}

// Opening the year's journal for writing (recognised, WAL and its pragmas), as the first
// Départ of a run does on the writer thread; and for reading, as the Progrès window does.
void OpenJournal(benchmark::State& state)
{
    Practice& p = practice(100000);
    const auto access = static_cast<vonel::JournalDatabase::Access>(state.range(0));
    for (auto _ : state) {
        QString reason;
        auto db = vonel::JournalDatabase::open(p.journal->path(), access, &reason);
        if (!db) {
            state.SkipWithError(qPrintable(reason));
            break;
        }
        // The first statement reads the schema: part of what opening costs.
        db->execute("SELECT count(*) FROM sessions", &reason);
    }
}

class MedianKeeper final : public benchmark::ConsoleReporter {
public:
    MedianKeeper() : ConsoleReporter(OO_None) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median" && !run.error_occurred)
                seconds[run.run_name.args.empty() ? run.run_name.function_name
                                                  : run.run_name.function_name + "/" + run.run_name.args] =
                    run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        }
    }
    std::map<std::string, double> seconds;
};

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    auto common = [](benchmark::internal::Benchmark* b) {
        b->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime()->MinTime(0.2);
    };
    const auto all = static_cast<int64_t>(vonel::ProgressPeriod::Everything);
    const auto month = static_cast<int64_t>(vonel::ProgressPeriod::Last30Days);
    common(benchmark::RegisterBenchmark("Figures", Figures)
               ->Args({100000, all})
               ->Args({100000, month})
               ->Args({1000, all})
               ->Unit(benchmark::kMillisecond));
    common(benchmark::RegisterBenchmark("ExportCsv", ExportCsv)->Arg(100000)->Unit(benchmark::kMillisecond));
    // Fixed counts: every answer recorded is also written, which the timing leaves out.
    benchmark::RegisterBenchmark("RecordAnswer", RecordAnswer)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true)
        ->UseRealTime()
        ->Iterations(5000)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("WriteAnswer", WriteAnswer)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true)
        ->UseRealTime()
        ->Iterations(2000)
        ->Unit(benchmark::kMicrosecond);
    common(benchmark::RegisterBenchmark("OpenJournal", OpenJournal)
               ->Arg(static_cast<int64_t>(vonel::JournalDatabase::Access::Write))
               ->Arg(static_cast<int64_t>(vonel::JournalDatabase::Access::Read))
               ->Unit(benchmark::kMillisecond));
    MedianKeeper reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    auto row = [&](const std::string& key, const std::string& figure, double scale, const char* unit, double goal) {
        if (!reporter.seconds.count(key))
            return printRow(figure, "not run", goal > 0 ? format("< %g %s", goal, unit) : "-", "not measured");
        const double value = reporter.seconds[key] * scale;
        if (goal > 0)
            printRow(figure, format("%.3g %s", value, unit), format("< %g %s", goal, unit), verdict(value < goal));
        else
            printRow(figure, format("%.3g %s", value, unit), "-", "informative");
    };
    row("Figures/100000/3", "Journal figures, 100,000 answers, everything (median)", 1e3, "ms", kFiguresLargeGoalMs);
    row("Figures/100000/2", "Journal figures, 100,000 answers, 30 days (median)", 1e3, "ms", kFiguresLargeGoalMs);
    row("Figures/1000/3", "Journal figures, 1,000 answers, everything (median)", 1e3, "ms", kFiguresSmallGoalMs);
    row("ExportCsv/100000", "Journal CSV export, 100,000 answers (median)", 1e3, "ms", 0);
    row("RecordAnswer", "Journal answer recorded, window's thread (median)", 1e6, "us", kRecordGoalUs);
    row("WriteAnswer", "Journal answer written and committed, WAL, synchronous=NORMAL (median)", 1e6, "us", 0);
    row("OpenJournal/0", "Journal opened for writing, 100,000 answers (median)", 1e3, "ms", kOpenGoalMs);
    row("OpenJournal/1", "Journal opened for reading, 100,000 answers (median)", 1e3, "ms", kOpenGoalMs);
    practices.clear();
    return 0;
}

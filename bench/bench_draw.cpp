// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The draw table: LoadScores with the largest table a score file of the program can give
// (every score 0 but the lowest "Sol" at 14700, about 2.04 million entries), DrawNote on it,
// and the resident memory the table's reserved capacity and that build cost.
//
//     bench_draw [Google Benchmark options]

#include "bench/bench_table.h"
#include "bench/resident_memory.h"
#include "model/note_table.h"
#include "trainer/note_draw.h"
#include "trainer/random_source.h"
#include "trainer/score_file.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <map>
#include <memory>

namespace {

using vonel::bench::format;
using vonel::bench::printRow;
using vonel::bench::verdict;

constexpr double kLoadGoalMs = 10;
constexpr double kDrawGoalNs = 1000;
// The reserved capacity is never written: it must not show in the resident memory.
constexpr double kReservedGoalMegabytes = 1;

// A score file giving the largest table, and the note table it is read into.
struct LargestScores {
    QTemporaryDir folder;
    vonel::ScoreFile file{folder.path()};
    vonel::NoteTable table{};
    bool ready = false;

    LargestScores()
    {
        vonel::BuildNoteTable(table, vonel::StaffGeometry{2415, 2160, 1920, 1800, 1080});
        vonel::Scores scores{};
        scores[10] = 14700; // the lowest "Sol", at the top the reward lets a score reach
        QFile out(file.path());
        ready = folder.isValid() && out.open(QIODevice::WriteOnly) && out.write(vonel::ScoreFile::Content(scores)) > 0;
    }
};

LargestScores* largest = nullptr;

bool load(vonel::NoteDraw& draw, vonel::NoteTable& table, benchmark::State& state)
{
    QString error;
    if (draw.LoadScores(table, largest->file, &error))
        return true;
    state.SkipWithError(qPrintable(error));
    return false;
}

// A table rebuilt in place, as Départ does during a session.
void LoadScoresAgain(benchmark::State& state)
{
    vonel::NoteTable table = largest->table;
    vonel::NoteDraw draw;
    if (!load(draw, table, state))
        return;
    for (auto _ : state) {
        if (!load(draw, table, state))
            break;
    }
    state.counters["entries"] = draw.DrawTotal();
}

// A table built for the first time in fresh reserved memory, as at the window's start:
// the pages are committed as the build writes them.
void LoadScoresFirst(benchmark::State& state)
{
    vonel::NoteTable table = largest->table;
    std::unique_ptr<vonel::NoteDraw> draw;
    for (auto _ : state) {
        state.PauseTiming();
        draw.reset();
        draw = std::make_unique<vonel::NoteDraw>();
        state.ResumeTiming();
        if (!load(*draw, table, state))
            break;
    }
}

void DrawNote(benchmark::State& state)
{
    vonel::NoteTable table = largest->table;
    vonel::NoteDraw draw;
    if (!load(draw, table, state))
        return;
    const std::unique_ptr<vonel::RandomSource> random = vonel::makeFixedStartRandomSource();
    for (auto _ : state)
        benchmark::DoNotOptimize(draw.DrawNote(table, *random));
}

// Shows Google Benchmark's usual console output and keeps each benchmark's median.
class MedianKeeper final : public benchmark::ConsoleReporter {
public:
    // Without colours: their escape codes would run into the rows printed after.
    MedianKeeper() : ConsoleReporter(OO_None) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median" && !run.error_occurred)
                seconds[run.run_name.function_name] =
                    run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        }
    }
    std::map<std::string, double> seconds;
};

double megabytes(long kilobytes) { return static_cast<double>(kilobytes) * 1024 / 1e6; }

// Before any benchmark, in a process that has not touched a table yet.
void residentRows()
{
    const long before = vonel::bench::residentKilobytes();
    auto draw = std::make_unique<vonel::NoteDraw>();
    const long reserved = vonel::bench::residentKilobytes();
    vonel::NoteTable table = largest->table;
    QString error;
    const bool loaded = draw->LoadScores(table, largest->file, &error);
    const long built = vonel::bench::residentKilobytes();

    const double reservedMb = megabytes(reserved - before);
    printRow(format("Draw table reserved (%d entries), resident growth", vonel::NoteDraw::kLastIndex + 1),
             format("+%.2f MB", reservedMb), format("< %.0f MB", kReservedGoalMegabytes),
             verdict(reservedMb < kReservedGoalMegabytes));
    printRow(loaded ? format("Largest table built (%d entries), resident growth", draw->DrawTotal())
                    : "Largest table built: " + error.toStdString(),
             format("+%.1f MB", megabytes(built - reserved)), "- (4 bytes an entry)", "informative");
}

} // namespace

int main(int argc, char* argv[])
{
    LargestScores scores;
    if (!scores.ready) {
        std::fprintf(stderr, "cannot write the score file in a temporary folder\n");
        return 1;
    }
    largest = &scores;
    residentRows();

    benchmark::Initialize(&argc, argv);
    auto common = [](benchmark::internal::Benchmark* b) {
        b->Repetitions(7)->ReportAggregatesOnly(true)->UseRealTime()->MinTime(0.1);
    };
    common(benchmark::RegisterBenchmark("LoadScoresAgain", LoadScoresAgain)->Unit(benchmark::kMillisecond));
    common(benchmark::RegisterBenchmark("LoadScoresFirst", LoadScoresFirst)->Unit(benchmark::kMillisecond));
    common(benchmark::RegisterBenchmark("DrawNote", DrawNote)->Unit(benchmark::kNanosecond));
    MedianKeeper reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    auto loadRow = [&](const char* name, const std::string& figure) {
        if (!reporter.seconds.count(name))
            return printRow(figure, "not run", format("< %.0f ms", kLoadGoalMs), "not measured");
        const double ms = reporter.seconds[name] * 1e3;
        printRow(figure, format("%.2f ms", ms), format("< %.0f ms", kLoadGoalMs), verdict(ms < kLoadGoalMs));
    };
    loadRow("LoadScoresFirst", "LoadScores, largest table, first build in fresh memory (median)");
    loadRow("LoadScoresAgain", "LoadScores, largest table, rebuilt in place (median)");
    if (reporter.seconds.count("DrawNote")) {
        const double ns = reporter.seconds["DrawNote"] * 1e9;
        printRow("DrawNote on the largest table, average (median of runs)", format("%.0f ns", ns),
                 format("< %.0f ns", kDrawGoalNs), verdict(ns < kDrawGoalNs));
    } else {
        printRow("DrawNote on the largest table", "not run", format("< %.0f ns", kDrawGoalNs), "not measured");
    }
    return 0;
}

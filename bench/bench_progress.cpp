// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The Progrès window from the request to its first paint, with the figures of 1,000 answers
// (two weeks) and of 100,000 answers (a year of daily practice), made up here and reduced
// to figures by a stand-in source on every query. The time runs from the request (the
// window built, given the note table, asked for its figures, shown) until the window is
// painted and the event loop idle. The source's own query time is measured apart: the
// journal's will take its place.
//
//     bench_progress [RUNS]      (QT_QPA_PLATFORM / DISPLAY choose the platform)

#include "bench/bench_table.h"
#include "bench/first_paint.h"
#include "bench/generated_answers.h"
#include "progress/progress_window.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;
using vonel::bench::format;
using vonel::bench::median;
using vonel::bench::printRow;
using vonel::bench::verdict;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The window's thread's own processor time: on a machine shared with other work, what the
// window costs whatever else runs.
double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

struct Case {
    int answers;
    int days;
    double goalMs;
};

struct Measured {
    double firstMs = 0;
    double firstCpuMs = 0;
    std::vector<double> warmCpuMs;
    std::vector<double> warmMs;
    std::vector<double> builtMs; // the window built and filled, before it is shown
    std::vector<double> queryMs;
};

// Opens and closes the window `runs` + 1 times, one after the other, then calls `done`.
void measure(vonel::ProgressSource& source, const vonel::NoteTable& table, const QDateTime& now, int runs,
             Measured& measured, std::function<void()> done)
{
    auto next = std::make_shared<std::function<void(int)>>();
    *next = [&source, &table, now, runs, &measured, done, next](int run) {
        if (run > runs) {
            done();
            return;
        }
        vonel::ProgressWindowServices services;
        services.now = [now] { return now; };
        const Clock::time_point start = Clock::now();
        const double cpuStart = threadCpuMs();
        auto* window = new vonel::ProgressWindow(&source, services);
        window->setNoteTable(table);
        window->refresh();
        if (run > 0)
            measured.builtMs.push_back(msSince(start));
        window->show();
        vonel::bench::whenPaintedAndIdle(window, [start, cpuStart, window, run, &measured, next] {
            const double ms = msSince(start);
            const double cpu = threadCpuMs() - cpuStart;
            run == 0 ? void(measured.firstMs = ms) : measured.warmMs.push_back(ms);
            run == 0 ? void(measured.firstCpuMs = cpu) : measured.warmCpuMs.push_back(cpu);
            window->close();
            delete window;
            QTimer::singleShot(20, [next, run] { (*next)(run + 1); });
        });
    };
    // The query alone, as often.
    for (int run = 0; run <= runs; ++run) {
        vonel::ProgressQuery query;
        query.now = now;
        const Clock::time_point start = Clock::now();
        const vonel::ProgressFigures figures = source.figures(query);
        measured.queryMs.push_back(msSince(start));
        if (figures.empty())
            std::fprintf(stderr, "no figures\n");
    }
    (*next)(0);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;

    // The main window is up when the Progrès window is asked for: fonts and style are loaded.
    QWidget standIn;
    auto* layout = new QVBoxLayout(&standIn);
    layout->addWidget(new QLabel(QStringLiteral("Vonel")));
    layout->addWidget(new QPushButton(QStringLiteral("Départ")));
    standIn.show();

    const QDateTime now(QDate(2026, 12, 13), QTime(21, 30));
    const std::vector<Case> cases{{1000, 14, 50}, {100000, 365, 150}};
    auto results = std::make_shared<std::vector<Measured>>(cases.size());
    std::vector<std::unique_ptr<vonel::bench::GeneratedSource>> sources;
    std::vector<vonel::NoteTable> tables;
    for (const Case& c : cases) {
        const vonel::bench::GeneratedJournal journal = vonel::bench::generateJournal(c.answers, c.days, now.date());
        tables.push_back(vonel::bench::noteTableAfter(journal));
        sources.push_back(std::make_unique<vonel::bench::GeneratedSource>(journal));
    }

    // A bare window of the Progrès window's size, shown and painted the same way: what the
    // window system takes whatever the window holds.
    auto bareMs = std::make_shared<std::vector<double>>();
    auto bare = std::make_shared<std::function<void(int, std::function<void()>)>>();
    *bare = [bareMs, bare, runs](int run, std::function<void()> then) {
        if (run > runs) {
            then();
            return;
        }
        const Clock::time_point start = Clock::now();
        auto* window = new QWidget;
        window->resize(1000, 760);
        window->show();
        vonel::bench::whenPaintedAndIdle(window, [start, window, run, bareMs, bare, then] {
            if (run > 0)
                bareMs->push_back(msSince(start));
            delete window;
            QTimer::singleShot(20, [bare, run, then] { (*bare)(run + 1, then); });
        });
    };

    auto runCase = std::make_shared<std::function<void(size_t)>>();
    *runCase = [&, runCase](size_t i) {
        if (i == cases.size()) {
            std::printf("a bare window of the same size: median %.1f ms\n", median(*bareMs));
            for (size_t k = 0; k < cases.size(); ++k) {
                const Measured& m = (*results)[k];
                const double warm = median(m.warmMs);
                const double query = median(m.queryMs);
                const double own = warm - query;
                std::printf("%d answers: first %.1f ms, then median %.1f ms over %zu runs (source's query %.1f ms, "
                            "the window's own %.1f ms, of which %.1f ms building and filling it); processor time "
                            "of the window's thread: first %.1f ms, then median %.1f ms\n",
                            cases[k].answers, m.firstMs, warm, m.warmMs.size(), query, own, median(m.builtMs) - query,
                            m.firstCpuMs, median(m.warmCpuMs));
                // The program makes the window once and then shows it again: the first opening is
                // the one that counts.
                printRow(format("Progrès window, request to painted, %d answers: first / again", cases[k].answers),
                         format("%.1f / %.1f ms (processor %.1f / %.1f ms; stand-in query %.1f ms)", m.firstMs, warm,
                                m.firstCpuMs, median(m.warmCpuMs), query),
                         format("<= %.0f ms", cases[k].goalMs), verdict(m.firstMs <= cases[k].goalMs));
            }
            QCoreApplication::quit();
            return;
        }
        measure(*sources[i], tables[i], now, runs, (*results)[i], [runCase, i] { (*runCase)(i + 1); });
    };
    vonel::bench::whenPaintedAndIdle(&standIn, [runCase, bare] { (*bare)(0, [runCase] { (*runCase)(0); }); });
    return QApplication::exec();
}

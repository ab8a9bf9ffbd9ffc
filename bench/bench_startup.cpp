// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up time and resident memory of Vonel against a bare Qt window, side by side.
//
// Each run spawns one probe and times it with a steady clock from just before the spawn
// until the probe's "ready" line arrives (window shown, painted, event loop idle): the
// whole start as a user sees it, loading and linking included. The two probes alternate,
// in swapped order from one round to the next, so that the machine's drift falls on both;
// the first round warms the file cache and is left out. The medians give the ratio.
//
//     bench_startup [RUNS]      (QT_QPA_PLATFORM / DISPLAY choose the platform)

#include "bench/bench_table.h"
#include "trainer/score_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Handed to posix_spawn below, so each probe inherits this process's environment, QT_QPA_PLATFORM
// and DISPLAY included.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using vonel::bench::format;
using vonel::bench::median;
using vonel::bench::printRow;
using vonel::bench::verdict;

// Vonel's median start may take at most 1.3 times the bare window's: 260 ms against 200 ms passes,
// 270 ms does not.
constexpr double kStartGoalRatio = 1.3;
// In megabytes of 10^6 bytes, the unit megabytes() returns.
constexpr double kMemoryGoalMegabytes = 30;
// These runs with the largest table only feed the memory row; they are not timed against the bare
// window.
constexpr int kLargeTableRuns = 3;
// One deadline for the whole run, counted from the spawn, not for each read.
constexpr auto kProbeTimeout = std::chrono::seconds(30);

// What one probe run said, with the moments its lines arrived.
struct ProbeRun {
    // Set by the "ready" line, and cleared again in runProbe unless the probe also exited with
    // status 0 and reported its resident memory.
    bool ok = false;
    double readyMs = 0;
    // Stays empty when neither "sound" nor "silent" arrives, as from the bare window.
    std::optional<double> soundMs; // Vonel only: the SoundFont loaded (or failed to)
    bool sounding = false;
    // -1 means no "rss" line arrived, which makes runProbe count the run as failed.
    long residentKb = -1;
    std::string driver;
    std::map<std::string, double> marks; // each one-word line: when it arrived, in ms
};

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void readLine(const std::string& line, Clock::time_point start, ProbeRun& run)
{
    // Any one-word line is kept as a mark, so "ready", "sound" and "silent" are marks as well as
    // fields; a repeated line keeps its later time.
    if (line.find(' ') == std::string::npos)
        run.marks[line] = millisecondsSince(start);
    if (line == "ready") {
        run.readyMs = millisecondsSince(start);
        run.ok = true;
    } else if (line == "sound" || line == "silent") {
        run.soundMs = millisecondsSince(start);
        run.sounding = line == "sound";
    } else if (line.rfind("rss ", 0) == 0) {
        // "rss 51234" gives 51234: atol reads from just past "rss ".
        run.residentKb = std::atol(line.c_str() + 4);
    } else if (line.rfind("driver ", 0) == 0) {
        run.driver = line.substr(7);
    }
}

// Spawns `program` with `argument` in `folder`, its standard error appended to `errorLog`,
// and reads its lines until it ends.
ProbeRun runProbe(const std::string& program, const std::string& argument, const std::string& folder,
                  const std::string& errorLog)
{
    ProbeRun run;
    int out[2];
    // The read end stays closed in the child; the dup2 below gives the child a copy without
    // close-on-exec as its standard output.
    if (pipe2(out, O_CLOEXEC) != 0)
        return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    // Appended, so every probe's messages pile up in one log that main prints if any run fails.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorLog.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    if (!argument.empty())
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    pid_t pid = 0;
    // Taken before the spawn, so loading and linking the probe count in its time.
    const Clock::time_point start = Clock::now();
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end must go, or read would never see end of file and each run
    // would last until the timeout.
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return run;
    }

    std::string pending;
    bool timedOut = false;
    for (;;) {
        pollfd ready{out[0], POLLIN, 0};
        // What is left of the deadline: 29.5 s after the spawn, poll waits at most 500 ms.
        const auto left = kProbeTimeout - (Clock::now() - start);
        const int waitMs = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(left).count());
        // A poll error and a poll that times out both end the run as timed out.
        if (waitMs <= 0 || poll(&ready, 1, waitMs) <= 0) {
            timedOut = true;
            break;
        }
        char buffer[256];
        const ssize_t got = read(out[0], buffer, sizeof buffer);
        // 0 is end of file, the child having closed its output; an error ends the reading too.
        if (got <= 0)
            break;
        pending.append(buffer, static_cast<size_t>(got));
        // Only whole lines are handed on; a partial line waits in pending for the next read, and
        // one left unterminated at the end is never read.
        for (size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1))
            readLine(pending.substr(0, end), start, run);
    }
    close(out[0]);
    if (timedOut)
        kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    // A run counts only if it reached "ready", exited normally with status 0 and said its resident
    // memory.
    if (timedOut || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || run.residentKb < 0)
        run.ok = false;
    return run;
}

bool writeScores(const QString& folder, const vonel::Scores& scores)
{
    // Written where ScoreFile places the score file for that folder, which is where the probe is
    // started.
    QFile file(vonel::ScoreFile(folder).path());
    return file.open(QIODevice::WriteOnly) && file.write(vonel::ScoreFile::Content(scores)) >= 0;
}

// The probes' steps in the order they happen: spawned to main(), QApplication made, window
// built, painted and idle, SoundFont loaded.
const std::vector<std::string> kSteps{"main", "app", "window", "ready", "sound", "silent"};

std::string marksText(const std::map<std::string, double>& marks)
{
    std::string text;
    // Marks are listed in kSteps order; one-word lines not in kSteps are left out.
    for (const std::string& step : kSteps) {
        if (const auto it = marks.find(step); it != marks.end())
            text += format("%s%s %.1f ms", text.empty() ? "" : ", ", step.c_str(), it->second);
    }
    return text;
}

// The median moment of each step over the runs.
std::map<std::string, double> medianMarks(const std::vector<ProbeRun>& runs)
{
    // A step no run reached is left out of the map; otherwise its median is taken over the runs
    // that reached it.
    std::map<std::string, double> medians;
    for (const std::string& step : kSteps) {
        std::vector<double> times;
        for (const ProbeRun& run : runs)
            if (const auto it = run.marks.find(step); it != run.marks.end())
                times.push_back(it->second);
        if (!times.empty())
            medians[step] = median(times);
    }
    return medians;
}

// Kilobytes of 1024 bytes into megabytes of 10^6 bytes: 29297 kB gives 30.0 MB.
double megabytes(double kilobytes) { return kilobytes * 1024 / 1e6; }

template <typename Field>
std::vector<double> collect(const std::vector<ProbeRun>& runs, Field field)
{
    std::vector<double> values;
    for (const ProbeRun& run : runs)
        values.push_back(field(run));
    return values;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // At least one measured round; 15 when no count is given.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    const std::string here = QCoreApplication::applicationDirPath().toStdString();
    // Both probes are expected in the same folder as this program.
    const std::string vonelProbe = here + "/bench_start_probe";
    const std::string bareProbe = here + "/bench_bare_window";

    // The usual score file (every score 0) and the one that gives the largest draw table.
    QTemporaryDir usual;
    QTemporaryDir largest;
    // Value-initialised, so every score other than the one set below is 0.
    vonel::Scores largestScores{};
    largestScores[10] = 14700;
    if (!usual.isValid() || !largest.isValid() || !writeScores(usual.path(), vonel::Scores{}) ||
        !writeScores(largest.path(), largestScores)) {
        std::fprintf(stderr, "cannot write the score files in a temporary folder\n");
        return 1;
    }
    // One log in the usual folder for every probe, both kinds and every round.
    const std::string errorLog = QDir(usual.path()).filePath(QStringLiteral("probes.log")).toStdString();

    std::vector<ProbeRun> vonelRuns;
    std::vector<ProbeRun> bareRuns;
    auto runVonel = [&](const QTemporaryDir& folder) {
        // The Vonel probe gets its folder both as its argument and as its working folder.
        return runProbe(vonelProbe, folder.path().toStdString(), folder.path().toStdString(), errorLog);
    };
    auto runBare = [&] { return runProbe(bareProbe, "", usual.path().toStdString(), errorLog); };

    bool failed = false;
    // runs + 1 rounds, round 0 being the warm-up; the loop stops at the first failed round, after
    // printing it.
    for (int round = 0; round <= runs && !failed; ++round) {
        // Even rounds start with the bare window, odd rounds with Vonel: round 0 bare then Vonel,
        // round 1 Vonel then bare.
        ProbeRun first = round % 2 == 0 ? runBare() : runVonel(usual);
        ProbeRun second = round % 2 == 0 ? runVonel(usual) : runBare();
        ProbeRun& vonel = round % 2 == 0 ? second : first;
        ProbeRun& bare = round % 2 == 0 ? first : second;
        failed = !vonel.ok || !bare.ok;
        std::printf("round %2d%s\n  Vonel: %s, %ld kB, audio driver %s\n  bare:  %s, %ld kB\n", round,
                    round == 0 ? " (warm-up, left out)" : "", marksText(vonel.marks).c_str(), vonel.residentKb,
                    vonel.driver.c_str(), marksText(bare.marks).c_str(), bare.residentKb);
        if (round > 0) {
            vonelRuns.push_back(vonel);
            bareRuns.push_back(bare);
        }
    }
    std::vector<ProbeRun> largestRuns;
    for (int i = 0; i < kLargeTableRuns && !failed; ++i) {
        largestRuns.push_back(runVonel(largest));
        failed = !largestRuns.back().ok;
        // Printed before the check below, so a failed run shows -1 kB.
        std::printf("largest table: %ld kB\n", largestRuns.back().residentKb);
    }
    if (failed) {
        QFile log(QString::fromStdString(errorLog));
        if (log.open(QIODevice::ReadOnly))
            std::fprintf(stderr, "a probe failed; its messages:\n%s\n", log.readAll().constData());
        printRow("Start-up", "probe failed", "", "not measured");
        return 1;
    }

    const double vonelMs = median(collect(vonelRuns, [](const ProbeRun& r) { return r.readyMs; }));
    const double bareMs = median(collect(bareRuns, [](const ProbeRun& r) { return r.readyMs; }));
    const double ratio = vonelMs / bareMs;
    printRow(format("Start-up to painted and idle, Vonel / bare window (medians of %d)", runs),
             format("%.0f ms / %.0f ms", vonelMs, bareMs), format("<= %.1fx", kStartGoalRatio),
             format("%.2fx %s", ratio, verdict(ratio <= kStartGoalRatio).c_str()));

    const std::map<std::string, double> vonelSteps = medianMarks(vonelRuns);
    const std::map<std::string, double> bareSteps = medianMarks(bareRuns);
    auto stepRow = [&](const std::string& figure, const char* from, const char* to) {
        auto span = [&](const std::map<std::string, double>& steps) {
            // A null step stands for the spawn, at 0 ms: nullptr to "main" is the time from spawn
            // to main().
            return (to == nullptr ? 0.0 : steps.at(to)) - (from == nullptr ? 0.0 : steps.at(from));
        };
        printRow(figure, format("%.1f ms / %.1f ms", span(vonelSteps), span(bareSteps)), "-", "informative");
    };
    stepRow("  of which: spawn to main() (loading, linking), Vonel / bare", nullptr, "main");
    stepRow("  of which: QApplication, Vonel / bare", "main", "app");
    stepRow("  of which: building the window, Vonel / bare", "app", "window");
    stepRow("  of which: showing and painting, Vonel / bare", "window", "ready");

    // The first measured run stands for every run in saying whether there was sound and which
    // driver played it.
    const bool sounding = vonelRuns.front().sounding;
    const std::string driver = vonelRuns.front().driver;
    // A run with no sound line counts as 0 ms in this median.
    const double soundMs = median(collect(vonelRuns, [](const ProbeRun& r) { return r.soundMs.value_or(0); }));
    printRow("Start-up to SoundFont loaded (informative)",
             sounding ? format("%.0f ms", soundMs) : std::string("silent output"), "-",
             "audio driver: " + driver + (driver == "file" ? " (stand-in, no sound device)" : ""));

    // The bare window's median is taken once and used in both memory rows.
    const double bareKb = median(collect(bareRuns, [](const ProbeRun& r) { return double(r.residentKb); }));
    auto memoryRow = [&](const std::string& figure, const std::vector<ProbeRun>& vonel) {
        const double vonelKb = median(collect(vonel, [](const ProbeRun& r) { return double(r.residentKb); }));
        // A difference of medians: 38.2 MB against 12.0 MB gives +26.2 MB, within the 30 MB goal.
        const double more = megabytes(vonelKb - bareKb);
        printRow(figure, format("+%.1f MB (%.1f MB vs %.1f MB)", more, megabytes(vonelKb), megabytes(bareKb)),
                 format("<= +%.0f MB", kMemoryGoalMegabytes), verdict(more <= kMemoryGoalMegabytes));
    };
    memoryRow("Resident memory once idle, Vonel - bare window", vonelRuns);
    memoryRow("Same, largest draw table loaded (~2.04 M entries)", largestRuns);
    return 0;
}

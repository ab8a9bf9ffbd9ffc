// Not a test: the resident memory of a process holding the draw table, and the time of a
// build of the largest table a score file written by the program can give.

#include "trainer/note_draw.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

long residentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // A /proc file reports no size: read it to its end rather than asking atEnd().
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

} // namespace

int main()
{
    std::printf("before the table:          %6ld kB resident\n", residentKilobytes());
    auto draw = std::make_unique<vonel::NoteDraw>();
    std::printf("table reserved:            %6ld kB resident\n", residentKilobytes());

    QTemporaryDir dir;
    const vonel::ScoreFile file(dir.path());
    vonel::NoteTable table;
    vonel::BuildNoteTable(table, vonel::StaffGeometry{2415, 2160, 1920, 1800, 1080});
    vonel::Scores scores{};
    scores[10] = 14700; // the lowest "Sol" at the top of the rules, all others at 0
    QFile out(file.path());
    if (!out.open(QIODevice::WriteOnly) || out.write(vonel::ScoreFile::Content(scores)) < 0)
        return 1;
    out.close();

    std::vector<qint64> times;
    for (int run = 0; run < 21; ++run) {
        QString error;
        QElapsedTimer timer;
        timer.start();
        if (!draw->LoadScores(table, file, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        times.push_back(timer.nsecsElapsed());
    }
    const qint64 first = times.front();
    std::sort(times.begin(), times.end());
    std::printf("largest build: DrawTotal %d, first %.2f ms, median %.2f ms, best %.2f ms\n",
                draw->DrawTotal(), first / 1e6, times[times.size() / 2] / 1e6, times.front() / 1e6);
    std::printf("after the largest build:   %6ld kB resident\n", residentKilobytes());
    return 0;
}

// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Test helper: records numbered answers in the journal of FOLDER, from FIRST on, as fast as
// it can until killed, and writes "written N" once answer N is in the file.

#include "journal/answer_journal.h"

#include <QString>

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: journal_answer_writer FOLDER FIRST\n");
        return 2;
    }
    vonel::AnswerJournal journal(QString::fromLocal8Bit(argv[1]));
    const long long first = std::atoll(argv[2]);
    journal.trainingStarted(first);
    for (long long n = first;; ++n) {
        vonel::AnswerRecord answer;
        answer.shownUtcMs = n;
        answer.spelling = static_cast<int32_t>(n % vonel::kSpellingCount);
        answer.ending = n % 4 == 0 ? vonel::AnswerEnding::TimedOut : vonel::AnswerEnding::Found;
        if (answer.ending == vonel::AnswerEnding::Found)
            answer.timeToFindMs = n % 5000;
        answer.wrongKeys.assign(static_cast<size_t>(n % 3), 7);
        answer.rhythmSeconds = 5;
        answer.source = vonel::KeySource::Mouse;
        answer.practisedMs = n;
        journal.answerEnded(answer);
        journal.flush();
        if (!journal.problem().isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(journal.problem()));
            return 1;
        }
        std::printf("written %lld\n", n);
        std::fflush(stdout);
    }
}

// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Test helper: saves two different score files in turn, as fast as it can, until killed,
// and writes "saved" after each completed save.

#include "trainer/score_file.h"

#include <cstdint>
#include <cstdio>
#include <limits>

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: score_saver FOLDER\n");
        return 2;
    }
    const vonel::ScoreFile file(QString::fromLocal8Bit(argv[1]));
    vonel::NoteTable small{};
    vonel::NoteTable large{};
    for (int i = 0; i < vonel::kSpellingCount; ++i) {
        small[static_cast<size_t>(i)].Score = i;
        large[static_cast<size_t>(i)].Score = std::numeric_limits<int32_t>::min() + i;
    }
    for (bool useSmall = false;; useSmall = !useSmall) {
        QString error;
        if (!file.SaveScores(useSmall ? small : large, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        std::fputs("saved\n", stdout);
        std::fflush(stdout);
    }
}

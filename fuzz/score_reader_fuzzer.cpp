// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Each input is read as the bytes of a score file: byte-order marks, the NUL and size
// checks, the lines and the numbers. (What may stand at the file's path, pipes and devices,
// is for the score file's tests: the program reads only regular files.)

#include "trainer/score_reader.h"

#include <QByteArrayView>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vonel::Scores scores{};
    scores.fill(777);
    const vonel::ScoreReading reading =
        vonel::readScoreBytes(QByteArrayView(data, static_cast<qsizetype>(size)), scores);
    const bool read = reading.outcome == vonel::ScoreReading::Outcome::Read;
    // A refusal explains itself and leaves the scores alone; a reading explains nothing.
    if (read == !reading.reason.isEmpty())
        std::abort();
    if (!read && scores[0] != 777)
        std::abort();
    return 0;
}

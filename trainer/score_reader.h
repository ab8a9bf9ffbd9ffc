// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Turns the bytes of a score file into its 68 scores.

#include "model/note_table.h"

#include <QByteArrayView>
#include <QString>

#include <array>
#include <cstdint>

namespace vonel {

using Scores = std::array<int32_t, kSpellingCount>;

// No score file comes near this size: anything larger is something else.
constexpr qsizetype kMaxScoreFileBytes = 1024 * 1024;

struct ScoreReading {
    enum class Outcome {
        Read,
        NotScores,  // NUL bytes in the text, or too large: another kind of file
        OutOfRange, // a score that does not fit
    };
    Outcome outcome = Outcome::Read;
    QString reason; // French, why it was not read
};

// A UTF-16 (LE or BE) or UTF-8 byte-order mark is decoded first; other bytes are taken one
// character each. Lines end at CR (a line feed is ignored), or at LF alone until the text's
// first CR; missing lines read as 0, lines after the 68th are ignored. `scores` is changed
// only when the outcome is Read.
ScoreReading readScoreBytes(QByteArrayView bytes, Scores& scores);

} // namespace vonel

// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The weighted draw: scores to weights, the draw table, the draw, the reward and the decay.

#include "model/note_table.h"
#include "trainer/random_source.h"
#include "trainer/score_file.h"

#include <cstdint>
#include <memory>

namespace vonel {

class NoteDraw {
public:
    static constexpr int32_t kLastIndex = 80'000'000;

    NoteDraw();

    // Reads the score file, sets scores and weights in the table, fills the draw table,
    // sets DrawTotal and ScoreLimit. On failure returns false with a French message in
    // `error`, and the table, scores and draw table keep what they had.
    bool LoadScores(NoteTable& table, const ScoreFile& file, QString* error);

    // Draws a spelling other than the previous one, applies the decay, and returns it.
    // Needs a successful LoadScores first.
    int32_t DrawNote(NoteTable& table, RandomSource& random);

    int32_t DrawTotal() const { return drawTotal_; }
    int32_t ScoreLimit() const { return scoreLimit_; }
    int32_t CurrentNote() const { return currentNote_; }
    int32_t PreviousNote() const { return previousNote_; }
    // The spelling of draw-table entry `index`, or -1 outside 0 .. DrawTotal - 1.
    int32_t Entry(int32_t index) const;

private:
    std::unique_ptr<int32_t[]> drawTable_; // capacity kLastIndex + 1, touched only up to DrawTotal
    int32_t drawTotal_ = 0;
    int32_t scoreLimit_ = 0;
    int32_t currentNote_ = 0;
    int32_t previousNote_ = 0;
};

// The reward for a found note: +20 while below ScoreLimit - 20.
int32_t rewardedScore(int32_t score, int32_t scoreLimit);

// The decay of a drawn note: -10 while above ScoreLimit + 10.
int32_t decayedScore(int32_t score, int32_t scoreLimit);

} // namespace vonel

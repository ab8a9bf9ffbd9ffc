// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a training leaves behind, as plain values: each note asked and how it ended, each
// training from Start to Stop, and the recorder that takes them (the answer journal).

#include <QtGlobal>

#include <cstdint>
#include <optional>
#include <vector>

namespace vonel {

// What pressed a key.
enum class KeySource { Mouse, MidiKeyboard, Microphone };

// How a note asked in training ended.
enum class AnswerEnding {
    Found,    // its key was pressed before its time ran out
    TimedOut, // its time ran out and its name was revealed
    Stopped,  // training was stopped while it was still asked
};
// A Pause does not end the note on the staff: Start asks it again for a full period, so it
// stays one answer across the pause, the paused time left out of its time to find. Stop
// during the pause ends it as Stopped.

// The answer to Stop's question about the training.
enum class SessionOutcome { NeverAsked, Kept, NotKept };

// One note asked in training, once it has ended.
struct AnswerRecord {
    qint64 shownUtcMs = 0;              // when it was shown, UTC, ms since 1970
    int32_t spelling = 0;               // note table index 0..67
    AnswerEnding ending = AnswerEnding::TimedOut;
    std::optional<qint64> timeToFindMs; // found: shown to found, paused time left out
    std::vector<int32_t> wrongKeys;     // keys 0..47 pressed before, in order
    int rhythmSeconds = 0;              // the period the note was given
    std::optional<KeySource> source;    // what pressed the finding key (or the last wrong one)
    qint64 practisedMs = 0;             // training time of the session so far, pauses left out
};

// Takes what a training leaves behind. Called on the window's thread, in the order things
// happen; each call must return at once (the key's sound waits for it).
class TrainingRecorder {
public:
    virtual ~TrainingRecorder() = default;
    // Start from discovery: a new training.
    virtual void trainingStarted(qint64 utcMs) = 0;
    virtual void answerEnded(const AnswerRecord& answer) = 0;
    // Stop: the training's end and its time in training, pauses left out.
    virtual void trainingStopped(qint64 utcMs, qint64 practisedMs) = 0;
    // The answer to Stop's question, when it was given.
    virtual void outcomeChosen(SessionOutcome outcome) = 0;
};

} // namespace vonel

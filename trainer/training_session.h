// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The training session: the mode, the next deadline, the training note's name shown or
// asked, the offer to keep the scores, and the answer to a pressed key. No widgets: each
// transition answers plain values and the window applies them to its controls and voice;
// each note asked and each training go to a recorder as plain values too.

#include "model/key_map.h"
#include "model/mode.h"
#include "model/note_table.h"
#include "trainer/note_draw.h"
#include "trainer/random_source.h"
#include "trainer/score_file.h"
#include "trainer/training_record.h"

#include <QLocale>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace vonel {

// What a pressed key changes. The two name labels on the piano are cleared before any of it.
struct KeyAnswer {
    std::optional<int32_t> revealed;  // training: the asked spelling was found, its name shows
    std::optional<int32_t> shown;     // discovery: the key's spelling, named and put on the staff
    int keyNameLabel = 0;             // discovery: 0 the left name label, 1 the right one
    std::optional<int16_t> sound;     // the MIDI note to play
};

// What a tick changes.
struct TickAnswer {
    enum class Change { None, RevealName, NextNote };
    Change change = Change::None;
    int32_t spelling = -1;            // RevealName: the note named; NextNote: the note drawn
    std::optional<QString> countdown; // training: the text for the rhythm box
};

class TrainingSession {
public:
    TrainingSession(ScoreFile scoreFile, std::unique_ptr<RandomSource> random, QLocale numberLocale);

    // Where each ended note and each training go from now on; none when null. Not owned.
    void setRecorder(TrainingRecorder* recorder) { recorder_ = recorder; }
    TrainingRecorder* recorder() const { return recorder_; }

    // Builds the note table and the key map from the geometry of the controls.
    void buildTables(const StaffGeometry& staff, const KeyboardGeometry& keyboard);

    // Reads the score file into the table and the draw (creating it when missing).
    bool loadScores(QString* error);

    // Start: reloads the scores, then trains with the deadline one rhythm period from `now`.
    // When the scores cannot be read nothing else changes and `error` says why.
    bool start(double now, int rhythmSeconds, QString* error);
    // Pause at `now`: the note asked stays asked, its time stands still until Start.
    void pause(double now);
    // Stop at `now`: back to discovery with the name hidden. True when the scores are to be
    // offered for keeping; the offer is made once.
    bool stop(double now);
    // After a Yes to Stop's offer: writes the scores. On failure the offer stands again, so
    // that closing the window asks once more.
    bool keepScores(QString* error);
    // The answer to Stop's offer, for the record of the training (told once per training).
    void offerAnswered(bool kept);

    // A timer tick at `now`, the rhythm read at this moment: reveals a missed name for two
    // seconds counted from the deadline, or draws the next note, and counts down.
    TickAnswer tick(double now, int rhythmSeconds);

    // The key `key` (0..47) pressed at `now`, from the mouse or any other keyboard.
    KeyAnswer pressKey(int32_t key, double now, KeySource source = KeySource::Mouse);

    // The text of the countdown at `now`.
    QString countdown(double now) const;

    Mode mode() const { return mode_; }
    bool askToSave() const { return askToSave_; }
    double nextChange() const { return nextChange_; }
    bool nameRevealed() const { return nameRevealed_; }
    const NoteTable& noteTable() const { return noteTable_; }
    const KeyMap& keyMap() const { return keyMap_; }
    const NoteDraw& noteDraw() const { return noteDraw_; }
    const ScoreFile& scoreFile() const { return scoreFile_; }

private:
    // The note on the staff while it is asked: from its draw to its end.
    struct AskedNote {
        double shownAt = 0;       // local days
        qint64 shownUtcMs = 0;
        int32_t spelling = 0;
        int rhythmSeconds = 0;
        std::vector<int32_t> wrongKeys;
        std::optional<KeySource> lastSource;
        double pausedDays = 0;    // time spent paused while it was asked
        std::optional<double> pausedAt;
    };
    void endAsked(AnswerEnding ending, double now);
    void stopPractising(double now);

    ScoreFile scoreFile_;
    std::unique_ptr<RandomSource> random_;
    QLocale numberLocale_;
    NoteTable noteTable_{};
    KeyMap keyMap_{};
    NoteDraw noteDraw_;
    Mode mode_ = Mode::Discovery;
    bool askToSave_ = false;
    bool nameRevealed_ = false; // the training note's name on the staff
    double nextChange_ = 0;

    TrainingRecorder* recorder_ = nullptr;
    std::optional<AskedNote> asked_;
    bool training_ = false;         // from Start in discovery to Stop
    bool offerPending_ = false;     // Stop made its offer; the answer is not known yet
    double practisedDays_ = 0;      // time in training of this training, pauses left out
    std::optional<double> practisingSince_;
};

} // namespace vonel

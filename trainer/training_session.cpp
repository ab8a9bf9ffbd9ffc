// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "trainer/training_session.h"

#include "trainer/clock.h"
#include "trainer/countdown.h"

#include <algorithm>

namespace vonel {

namespace {

// How long a missed note's name stays on the staff, counted from the deadline it missed.
constexpr double kRevealSeconds = 2;

} // namespace

TrainingSession::TrainingSession(ScoreFile scoreFile, std::unique_ptr<RandomSource> random,
                                 QLocale numberLocale)
    : scoreFile_(std::move(scoreFile)), random_(std::move(random)), numberLocale_(std::move(numberLocale))
{
}

void TrainingSession::buildTables(const StaffGeometry& staff, const KeyboardGeometry& keyboard)
{
    BuildNoteTable(noteTable_, staff);
    BuildKeyMap(keyMap_, keyboard);
}

bool TrainingSession::loadScores(QString* error)
{
    return noteDraw_.LoadScores(noteTable_, scoreFile_, error);
}

bool TrainingSession::start(double now, int rhythmSeconds, QString* error)
{
    // Score changes not saved at the last Stop are dropped here.
    if (!loadScores(error))
        return false;
    if (mode_ == Mode::Discovery) {
        training_ = true;
        offerPending_ = false;
        practisedDays_ = 0;
        asked_.reset();
        if (recorder_ != nullptr)
            recorder_->trainingStarted(localDaysAsUtcMs(now));
    }
    practisingSince_ = now;
    if (asked_ && asked_->pausedAt) {
        // The note asked before the Pause is asked again, for a full period of the rhythm
        // in force now; the pause does not count in its time.
        asked_->pausedDays += now - *asked_->pausedAt;
        asked_->pausedAt.reset();
        asked_->rhythmSeconds = rhythmSeconds;
    }
    askToSave_ = true;
    mode_ = Mode::Training;
    // The note on display (after a Pause) and its name stay as they are, with a full period.
    nextChange_ = now + secondsAsDays(rhythmSeconds);
    return true;
}

void TrainingSession::pause(double now)
{
    if (mode_ == Mode::Training) {
        stopPractising(now);
        if (asked_)
            asked_->pausedAt = now;
    }
    mode_ = Mode::Paused;
}

bool TrainingSession::stop(double now)
{
    if (mode_ == Mode::Training)
        stopPractising(now);
    if (asked_)
        // Stopped while paused: the note stopped being asked at the Pause.
        endAsked(AnswerEnding::Stopped, asked_->pausedAt.value_or(now));
    if (training_) {
        training_ = false;
        offerPending_ = askToSave_;
        if (recorder_ != nullptr)
            recorder_->trainingStopped(localDaysAsUtcMs(now), daysAsMs(practisedDays_));
    }
    mode_ = Mode::Discovery;
    nameRevealed_ = false;
    // Cleared before the window asks: a close that comes while the question is open runs
    // Stop again, and must not ask a second time.
    const bool ask = askToSave_;
    askToSave_ = false;
    return ask;
}

void TrainingSession::offerAnswered(bool kept)
{
    if (!offerPending_)
        return;
    offerPending_ = false;
    if (recorder_ != nullptr)
        recorder_->outcomeChosen(kept ? SessionOutcome::Kept : SessionOutcome::NotKept);
}

bool TrainingSession::keepScores(QString* error)
{
    if (scoreFile_.SaveScores(noteTable_, error))
        return true;
    // The session's scores are still here: closing the window offers them again, so that
    // they can be saved once the cause (a full disk...) is gone.
    askToSave_ = true;
    return false;
}

TickAnswer TrainingSession::tick(double now, int rhythmSeconds)
{
    TickAnswer answer;
    if (mode_ != Mode::Training)
        return answer;
    if (now >= nextChange_) {
        if (nameRevealed_) {
            // Found or already revealed: the next note, a full period from now.
            nameRevealed_ = false;
            answer.change = TickAnswer::Change::NextNote;
            answer.spelling = noteDraw_.DrawNote(noteTable_, *random_);
            nextChange_ = now + secondsAsDays(rhythmSeconds);
            asked_ = AskedNote{now, localDaysAsUtcMs(now), answer.spelling, rhythmSeconds, {}, {}, 0, {}};
        } else {
            // Missed: its name shows silently, counted from the deadline so that a late tick
            // does not lengthen the reveal.
            nameRevealed_ = true;
            answer.change = TickAnswer::Change::RevealName;
            answer.spelling = noteDraw_.CurrentNote();
            // Its time ran out at the deadline, however late the tick came.
            if (asked_)
                endAsked(AnswerEnding::TimedOut, nextChange_);
            nextChange_ = nextChange_ + secondsAsDays(kRevealSeconds);
        }
    }
    answer.countdown = countdown(now);
    return answer;
}

KeyAnswer TrainingSession::pressKey(int32_t key, double now, KeySource source)
{
    KeyAnswer answer;
    if (key < 0 || key >= kKeyCount)
        return answer;

    NoteSpelling& asked = noteTable_[static_cast<size_t>(noteDraw_.CurrentNote())];
    if (key == asked.Key && mode_ == Mode::Training && !nameRevealed_) {
        // Found while still asked: rewarded once, whatever comes after.
        nameRevealed_ = true;
        answer.revealed = noteDraw_.CurrentNote();
        answer.sound = asked.MidiNote;
        asked.Score = rewardedScore(asked.Score, noteDraw_.ScoreLimit());
        if (asked_) {
            asked_->lastSource = source;
            endAsked(AnswerEnding::Found, now);
        }
    } else if (mode_ == Mode::Training && asked_) {
        asked_->wrongKeys.push_back(key);
        asked_->lastSource = source;
    }

    if (mode_ != Mode::Discovery)
        return answer;

    // Discovery names, shows and sounds the key's own spelling, never its enharmonic twin.
    const int32_t spelling = keyMap_[static_cast<size_t>(key)].DefaultSpelling;
    answer.shown = spelling;
    answer.keyNameLabel = key >= kFirstTrebleKey ? 1 : 0;
    answer.sound = noteTable_[static_cast<size_t>(spelling)].MidiNote;
    return answer;
}

void TrainingSession::endAsked(AnswerEnding ending, double now)
{
    AskedNote note = std::move(*asked_);
    asked_.reset();
    if (recorder_ == nullptr)
        return;
    AnswerRecord record;
    record.shownUtcMs = note.shownUtcMs;
    record.spelling = note.spelling;
    record.ending = ending;
    if (ending == AnswerEnding::Found)
        // A clock set back while the note was asked must not give a negative time.
        record.timeToFindMs = std::max<qint64>(0, daysAsMs(now - note.shownAt - note.pausedDays));
    record.wrongKeys = std::move(note.wrongKeys);
    record.rhythmSeconds = note.rhythmSeconds;
    record.source = note.lastSource;
    record.practisedMs = daysAsMs(practisedDays_ + (practisingSince_ ? now - *practisingSince_ : 0));
    recorder_->answerEnded(record);
}

void TrainingSession::stopPractising(double now)
{
    if (practisingSince_)
        practisedDays_ += std::max(0.0, now - *practisingSince_);
    practisingSince_.reset();
}

QString TrainingSession::countdown(double now) const
{
    return countdownText(daysAsSeconds(nextChange_ - now), numberLocale_);
}

} // namespace vonel

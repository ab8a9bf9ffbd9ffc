// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The words the journal file keeps for how a note ended, what pressed its key and the
// answer to Stop's question, and the French ones the export shows for them.

#include "trainer/training_record.h"

#include <QString>

namespace vonel {

QString endingWord(AnswerEnding ending);      // "found", "timed_out", "stopped"
QString sourceWord(KeySource source);         // "mouse", "midi_keyboard", "microphone"
QString outcomeWord(SessionOutcome outcome);  // "kept", "not_kept", "unasked"

// The same in French, from the file's words; the word itself when unknown.
QString frenchEnding(const QString& word);
QString frenchSource(const QString& word);
QString frenchOutcome(const QString& word);

} // namespace vonel

// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Progrès window's figures in French words: a spelling's name with its clef and octave,
// its figures, the weakest spellings and the ones Vonel's scores will ask more often.

#include "journal/progress_figures.h"
#include "model/note_table.h"

#include <QLocale>
#include <QString>
#include <QStringList>

#include <vector>

namespace vonel {

// "Sol# (clé de fa, 2e octave)": the octaves counted within each clef, from the lowest.
QString spellingInWords(int index);

// "3,8 s": tenths of a second, in the locale's numbers.
QString secondsInWords(int milliseconds, const QLocale& locale);

// "4 trouvées sur 11, 3,8 s" (the median time to find, when one was found);
// "jamais demandée" for a spelling never asked.
QString figuresInWords(const SpellingFigures& figures, const QLocale& locale);

// The spelling's name and its figures on lines of their own, for a tooltip.
QString figuresTooltip(int index, const SpellingFigures& figures, const QLocale& locale);

// Up to `count` spellings asked and not read perfectly, the least well read first (more
// answers first among equals, then table order).
std::vector<int> weakestSpellings(const ProgressFigures& figures, int count);

// Up to `count` spellings with the highest draw weight, heaviest first (table order among
// equals); none while the weights are unknown (all zero).
std::vector<int> mostWeighted(const NoteTable& table, int count);

// One line per weak spelling: "Sol# (clé de fa, 2e octave) : 4 trouvées sur 11, 3,8 s".
QStringList weakestInWords(const ProgressFigures& figures, int count, const QLocale& locale);

// One line per heavily weighted spelling, with its share of the draws:
// "Fa# (clé de sol, 1re octave) : 6,2 % des tirages".
QStringList mostWeightedInWords(const NoteTable& table, int count, const QLocale& locale);

// "1 234 notes demandées, 87 % trouvées, 45 minutes d'entraînement, 12 séances".
QString summaryInWords(const ProgressFigures& figures, const QLocale& locale);

} // namespace vonel

// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How well a spelling is read, as one level from 0 to 1, and the colour that shows it.

#include "journal/progress_figures.h"

#include <QColor>

#include <optional>

namespace vonel {

// The share found, lowered for a slow median time: a note found every time but only after
// six seconds is not read well yet. None for a spelling never asked.
std::optional<double> readingLevel(const SpellingFigures& figures);

// Red (0) through amber to green (1); grey for none.
QColor readingColour(std::optional<double> level);

// The grey of a spelling never asked.
QColor neverAskedColour();

} // namespace vonel

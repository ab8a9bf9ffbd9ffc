// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The progress figures read back from the journal: per spelling and per local day, over a
// period, with or without the trainings answered "Non" at Stop.

#include "journal/progress_figures.h"

#include <QString>

#include <optional>
#include <vector>

namespace vonel {

class JournalDatabase;

// The median of `values` (reordered), the two middle ones averaged and rounded; none when
// empty.
std::optional<int> medianOf(std::vector<int>& values);

// Fills `figures` for `query`. A note counts as asked when it was found or its time ran
// out; one cut short by Stop counts nowhere. A training's minutes count on the local day
// of its first answer in the period. False with `reason` set when the file cannot be read.
bool readProgressFigures(JournalDatabase& db, const ProgressQuery& query, ProgressFigures* figures,
                         QString* reason);

} // namespace vonel

// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/journal_log.h"

namespace vonel {

// QtFatalMsg as the threshold turns every level off, warnings included: users see an empty
// console, and the logging rules alone switch the category on.
Q_LOGGING_CATEGORY(lcJournal, "vonel.journal", QtFatalMsg)

} // namespace vonel

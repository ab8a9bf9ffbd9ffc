// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The answer journal's diagnostics: the file opened, its schema, and every failure.
// Silent unless switched on, e.g. QT_LOGGING_RULES="vonel.journal=true".

#include <QLoggingCategory>

namespace vonel {

Q_DECLARE_LOGGING_CATEGORY(lcJournal)

} // namespace vonel

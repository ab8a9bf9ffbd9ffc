// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The score file's diagnostics: which file was read, created or saved, and every failure.
// Silent unless switched on, e.g. QT_LOGGING_RULES="vonel.scores=true".

#include <QLoggingCategory>

namespace vonel {

Q_DECLARE_LOGGING_CATEGORY(lcScores)

} // namespace vonel

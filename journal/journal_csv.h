// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every answer of the journal as CSV: a header row, then one row per note asked, oldest
// first; commas, fields quoted when needed (RFC 4180), CR LF, UTF-8 with a byte order mark
// so that spreadsheets read the accents right.

#include <QString>

class QIODevice;

namespace vonel {

class JournalDatabase;

// One CSV field, quoted when it holds a comma, a quote or a line break.
QString csvField(const QString& value);

// Writes the whole journal, all trainings included. False with `reason` set when the file
// cannot be read or `out` cannot be written.
bool writeJournalCsv(JournalDatabase& db, QIODevice& out, QString* reason);

// The CSV of a journal with no answer: the header row alone.
bool writeEmptyJournalCsv(QIODevice& out, QString* reason);

} // namespace vonel

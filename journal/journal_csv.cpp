// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/journal_csv.h"

#include "journal/journal_database.h"
#include "journal/journal_words.h"
#include "model/note_table.h"
#include "trainer/file_failure.h"

#include <QDateTime>
#include <QFileDevice>
#include <QIODevice>
#include <QStringList>

namespace vonel {

namespace {

// The fifteen column names, in the same order as the fifteen fields each row builds in
// writeJournalCsv, so a column added or moved here must be added or moved there too. They are
// built once, on the first call.
const QStringList& header()
{
    static const QStringList names{
        QStringLiteral("Séance"),
        QStringLiteral("Début de la séance"),
        QStringLiteral("Séance gardée"),
        QStringLiteral("Montrée le"),
        QStringLiteral("Montrée le (UTC)"),
        QStringLiteral("Indice"),
        QStringLiteral("Note"),
        QStringLiteral("Note MIDI"),
        QStringLiteral("Fin"),
        QStringLiteral("Trouvée"),
        QStringLiteral("Temps pour trouver (ms)"),
        QStringLiteral("Touches fausses"),
        QStringLiteral("Touches fausses jouées (0 = Do le plus grave)"),
        QStringLiteral("Rythme (s)"),
        QStringLiteral("Source"),
    };
    return names;
}

// ISO 8601 without an offset, as spreadsheets take it for a date and time.
QString localTime(qint64 utcMs)
{
    // Converts the stored UTC milliseconds to the machine's time zone and drops the milliseconds.
    return QDateTime::fromMSecsSinceEpoch(utcMs, Qt::LocalTime).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

// Keeps the milliseconds and ends with a literal Z. For example, 0 gives
// "1970-01-01T00:00:00.000Z".
QString utcTime(qint64 utcMs)
{
    return QDateTime::fromMSecsSinceEpoch(utcMs, Qt::UTC).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ"));
}

// Quotes each field as needed, joins the fields with commas, ends the line with CR LF and hands
// the UTF-8 bytes to `out` in one write. A short write counts as a failure, just like an error.
bool writeLine(QIODevice& out, const QStringList& fields, QString* reason)
{
    QStringList quoted;
    quoted.reserve(fields.size());
    for (const QString& field : fields)
        quoted << csvField(field);
    const QByteArray line = (quoted.join(QLatin1Char(',')) + QStringLiteral("\r\n")).toUtf8();
    if (out.write(line) == line.size())
        return true;
    // When `out` is a file device, its message is read through QFileDevice; otherwise it comes
    // from the device itself.
    const auto* file = qobject_cast<const QFileDevice*>(&out);
    *reason = fileFailureReason(QFileDevice::WriteError, 0, file != nullptr ? file->errorString() : out.errorString());
    return false;
}

bool writeHeader(QIODevice& out, QString* reason)
{
    // The UTF-8 byte order mark goes only before the header, so it appears once, at the very start
    // of the output.
    static const QByteArray byteOrderMark("\xEF\xBB\xBF");
    if (out.write(byteOrderMark) != byteOrderMark.size()) {
        *reason = fileFailureReason(QFileDevice::WriteError, 0, out.errorString());
        return false;
    }
    return writeLine(out, header(), reason);
}

} // namespace

// Text with no comma, quote or line break is returned as it stands. Otherwise each quote is
// doubled and the whole field is wrapped in quotes: `say "hi"` becomes `"say ""hi"""`.
QString csvField(const QString& value)
{
    if (!value.contains(QLatin1Char(',')) && !value.contains(QLatin1Char('"')) &&
        !value.contains(QLatin1Char('\n')) && !value.contains(QLatin1Char('\r')))
        return value;
    QString escaped = value;
    escaped.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

bool writeEmptyJournalCsv(QIODevice& out, QString* reason)
{
    return writeHeader(out, reason);
}

bool writeJournalCsv(JournalDatabase& db, QIODevice& out, QString* reason)
{
    // The join leaves out any answer whose session row is missing. Sorting by shown time, then by
    // id, gives oldest first and breaks ties by insertion order.
    JournalStatement rows(db,
                          "SELECT a.session_id, s.started_utc_ms, s.outcome, a.shown_utc_ms, a.spelling, a.ending, "
                          "a.time_to_find_ms, a.wrong_key_count, a.wrong_keys, a.rhythm_s, a.source "
                          "FROM answers a JOIN sessions s ON s.id = a.session_id ORDER BY a.shown_utc_ms, a.id");
    if (!writeHeader(out, reason))
        return false;
    qint64 session = -1;
    QString sessionStart;
    while (rows.next()) {
        // This is only a cache. If two trainings' answers interleave in time, the start is
        // recomputed at each switch and is still right.
        if (rows.integer(0) != session) { // a training's answers come together: its start once
            session = rows.integer(0);
            sessionStart = localTime(rows.integer(1));
        }
        const int spelling = static_cast<int>(rows.integer(4));
        // A spelling outside 0..kSpellingCount-1 keeps its raw index, but its name and MIDI cells
        // are left empty.
        const bool known = spelling >= 0 && spelling < kSpellingCount;
        const QString ending = rows.text(5);
        QStringList fields{
            QString::number(session),
            sessionStart,
            frenchOutcome(rows.text(2)),
            localTime(rows.integer(3)),
            utcTime(rows.integer(3)),
            QString::number(spelling),
            known ? spellingName(spelling % kSpellingsPerOctave) : QString(),
            known ? QString::number(spellingMidiNote(spelling)) : QString(),
            frenchEnding(ending),
            ending == QLatin1String("found") ? QStringLiteral("oui") : QStringLiteral("non"),
            rows.isNull(6) ? QString() : QString::number(rows.integer(6)),
            QString::number(rows.integer(7)),
            rows.text(8),
            QString::number(rows.integer(9)),
            rows.isNull(10) ? QString() : frenchSource(rows.text(10)),
        };
        if (!writeLine(out, fields, reason))
            return false;
    }
    // The loop also ends when a step fails, and done() tells that case apart from a clean end. The
    // header and rows already written stay in `out`.
    if (!rows.done()) {
        *reason = db.failure(rows.code());
        return false;
    }
    return true;
}

} // namespace vonel

// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small helpers shared by the journal's tests: reading a journal file straight through
// SQLite (as another program would), making odd files, and a training driven by hand.

#include "model/note_table.h"
#include "support/laid_out_geometry.h"
#include "support/session_fakes.h"
#include "trainer/training_session.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QLocale>
#include <QStringList>

#include <memory>
#include <sqlite3.h>
#include <vector>

namespace vonel::testing {

// Every row of `sql` on the file at `path`, each value as text ("NULL" for null); an
// empty list with the error as its only row when it fails.
inline QList<QStringList> sqlRows(const QString& path, const char* sql)
{
    QList<QStringList> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        rows.append({QStringLiteral("<cannot open: %1>").arg(QString::fromUtf8(sqlite3_errmsg(db)))});
        sqlite3_close(db);
        return rows;
    }
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
        rows.append({QStringLiteral("<cannot prepare: %1>").arg(QString::fromUtf8(sqlite3_errmsg(db)))});
    } else {
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            QStringList row;
            for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
                row << (text != nullptr ? QString::fromUtf8(text) : QStringLiteral("NULL"));
            }
            rows.append(row);
        }
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rows;
}

inline QString integrity(const QString& path)
{
    const QList<QStringList> rows = sqlRows(path, "PRAGMA integrity_check");
    return rows.isEmpty() ? QStringLiteral("<nothing>") : rows.front().join(QLatin1Char(' '));
}

// Runs `sql` on a new or existing SQLite file at `path`; true when it all ran.
inline bool runSql(const QString& path, const char* sql)
{
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                              nullptr) == SQLITE_OK &&
              sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

inline QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArrayLiteral("<unreadable>");
}

inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A training session on a score folder, with the window's tables, a hand-moved clock and
// a scripted draw; drawing a given spelling is one call.
class HandDrivenTraining {
public:
    explicit HandDrivenTraining(const QString& scoreFolder)
        : randoms_(std::make_shared<std::vector<double>>()),
          session_(ScoreFile(scoreFolder), std::make_unique<ScriptedRandom>(randoms_), QLocale::c())
    {
        session_.buildTables(laidOutStaff(), laidOutKeyboard());
        QString error;
        session_.loadScores(&error);
    }

    TrainingSession& session() { return session_; }
    ManualClock& clock() { return clock_; }
    double now() const { return clock_.days; }

    bool start(int rhythmSeconds = 5)
    {
        QString error;
        return session_.start(clock_.days, rhythmSeconds, &error);
    }
    TickAnswer tickAfter(double seconds, int rhythmSeconds = 5)
    {
        clock_.advanceSeconds(seconds);
        return session_.tick(clock_.days, rhythmSeconds);
    }
    // The next draw gives `spelling` (with every score at zero, as a new score file has).
    void drawNext(int32_t spelling)
    {
        const NoteDraw& draw = session_.noteDraw();
        for (int entry = 0; entry < draw.DrawTotal(); ++entry) {
            if (draw.Entry(entry) == spelling) {
                *randoms_ = {(entry + 0.5) / draw.DrawTotal()};
                return;
            }
        }
    }
    KeyAnswer pressAfter(double seconds, int32_t key, KeySource source = KeySource::Mouse)
    {
        clock_.advanceSeconds(seconds);
        return session_.pressKey(key, clock_.days, source);
    }
    int32_t keyOf(int32_t spelling) const { return session_.noteTable()[static_cast<size_t>(spelling)].Key; }

private:
    std::shared_ptr<std::vector<double>> randoms_;
    ManualClock clock_;
    TrainingSession session_;
};

} // namespace vonel::testing

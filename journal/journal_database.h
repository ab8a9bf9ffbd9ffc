// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One SQLite connection to the answer journal: opened, recognised, its schema made or
// migrated, and the statements run on it; every failure said in French.

#include <QString>

#include <cstdint>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace vonel {

// The journal's layout version, kept in the file's user_version.
inline constexpr int kJournalSchemaVersion = 1;
// Marks the file as a Vonel journal (application_id): "VonJ".
inline constexpr int32_t kJournalApplicationId = 0x566F6E4A;

// Why SQLite failed on the journal at `path`, in French: `code` is SQLite's result, `systemError`
// the last errno it met, `words` its own message.
QString journalFailureReason(int code, int systemError, const QString& words, const QString& path);

class JournalDatabase {
public:
    enum class Access {
        Write, // creates the file when missing, makes or migrates its schema
        Read,  // never creates nor changes anything
    };

    // Opens the journal at `path`. Returns null with `reason` set to the cause, in French
    // (the end of a sentence), when it cannot be used; then the file is left as it was.
    // `maxPageCount` above 0 caps the file's size in pages (a full disk comes sooner).
    // Read access to a missing file also returns null, with `reason` empty.
    static std::unique_ptr<JournalDatabase> open(const QString& path, Access access, QString* reason,
                                                 int maxPageCount = 0);
    ~JournalDatabase();
    JournalDatabase(const JournalDatabase&) = delete;
    JournalDatabase& operator=(const JournalDatabase&) = delete;

    sqlite3* handle() const { return db_; }
    // Runs statements without results; false with `reason` set on failure.
    bool execute(const char* sql, QString* reason);
    // Why the last call on this connection failed, in French.
    QString failure(int code) const;
    // Ends the transaction in progress without its changes; nothing when SQLite ended it.
    void rollBack();
    // The row id of the last row inserted on this connection.
    qint64 lastInsertedRow() const;

private:
    explicit JournalDatabase(sqlite3* db) : db_(db) {}
    // Read access to a journal that cannot change (its folder is read-only).
    static std::unique_ptr<JournalDatabase> openUnchanging(const QString& path, QString* reason);
    bool recognise(Access access, QString* reason);
    bool migrate(int fromVersion, QString* reason);

    sqlite3* db_ = nullptr;
};

// A prepared statement; reset after each run so that it can run again.
class JournalStatement {
public:
    JournalStatement(JournalDatabase& db, const char* sql);
    ~JournalStatement();
    JournalStatement(const JournalStatement&) = delete;
    JournalStatement& operator=(const JournalStatement&) = delete;

    bool prepared() const { return stmt_ != nullptr; }
    // The code of the failed preparation, or of the last step.
    int code() const { return code_; }

    void bind(int index, qint64 value);
    void bind(int index, const QString& text);
    void bindNull(int index);
    // One step: true while a row is there; done() tells a clean end from a failure.
    bool next();
    bool done() const;
    // Runs to the end; true when it succeeded.
    bool run();
    void reset();

    qint64 integer(int column) const;
    bool isNull(int column) const;
    QString text(int column) const;
    // The first byte of a text column, 0 when null or empty: enough to tell our words apart.
    char firstByte(int column) const;

private:
    sqlite3_stmt* stmt_ = nullptr;
    int code_ = 0;
};

} // namespace vonel

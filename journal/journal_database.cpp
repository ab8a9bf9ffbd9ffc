// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/journal_database.h"

#include "journal/journal_log.h"
#include "trainer/file_failure.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <cerrno>

#include <sqlite3.h>

namespace vonel {

namespace {

// Version 1: one row per training, one row per note asked.
constexpr const char* kSchemaVersion1 = R"sql(
CREATE TABLE sessions (
    id INTEGER PRIMARY KEY,
    started_utc_ms INTEGER NOT NULL,
    ended_utc_ms INTEGER,
    practised_ms INTEGER NOT NULL DEFAULT 0,
    outcome TEXT NOT NULL DEFAULT 'unasked' CHECK (outcome IN ('kept', 'not_kept', 'unasked'))
);
CREATE TABLE answers (
    id INTEGER PRIMARY KEY,
    session_id INTEGER NOT NULL REFERENCES sessions (id),
    shown_utc_ms INTEGER NOT NULL,
    spelling INTEGER NOT NULL CHECK (spelling BETWEEN 0 AND 67),
    ending TEXT NOT NULL CHECK (ending IN ('found', 'timed_out', 'stopped')),
    time_to_find_ms INTEGER,
    wrong_key_count INTEGER NOT NULL,
    wrong_keys TEXT NOT NULL,
    rhythm_s INTEGER NOT NULL,
    source TEXT CHECK (source IN ('mouse', 'midi_keyboard', 'microphone'))
);
CREATE INDEX answers_by_time ON answers (shown_utc_ms);
CREATE INDEX answers_by_session ON answers (session_id);
)sql";

qint64 pragmaValue(sqlite3* db, const char* sql, int* code)
{
    sqlite3_stmt* stmt = nullptr;
    *code = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    qint64 value = 0;
    if (*code == SQLITE_OK) {
        *code = sqlite3_step(stmt);
        if (*code == SQLITE_ROW) {
            value = sqlite3_column_int64(stmt, 0);
            *code = SQLITE_OK;
        }
    }
    sqlite3_finalize(stmt);
    return value;
}

} // namespace

std::unique_ptr<JournalDatabase> JournalDatabase::open(const QString& path, Access access, QString* reason,
                                                       int maxPageCount)
{
    reason->clear();
    if (access == Access::Read && !QFileInfo::exists(path))
        return nullptr;
    const int flags = (access == Access::Write ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY) |
                      SQLITE_OPEN_NOMUTEX;
    sqlite3* handle = nullptr;
    const int code = sqlite3_open_v2(QFile::encodeName(path).constData(), &handle, flags, nullptr);
    std::unique_ptr<JournalDatabase> db(new JournalDatabase(handle));
    if (code != SQLITE_OK) {
        *reason = db->failure(code);
        qCWarning(lcJournal) << "cannot open" << path << sqlite3_errstr(code);
        return nullptr;
    }
    sqlite3_extended_result_codes(handle, 1);
    // A reader and the writer may meet on the file's locks for a moment.
    sqlite3_busy_timeout(handle, 2000);
    if (!db->recognise(access, reason)) {
        // A journal closed cleanly in a folder made read-only since: SQLite cannot make the
        // log that reading in WAL mode needs. Nobody can write it there, so it is read as a
        // file that does not change.
        if (access == Access::Read && (sqlite3_errcode(handle) & 0xFF) == SQLITE_CANTOPEN)
            return openUnchanging(path, reason);
        qCWarning(lcJournal) << "not used:" << path << *reason;
        return nullptr;
    }
    if (access == Access::Read) {
        // A year of answers is a few megabytes: kept in memory once read, so that the
        // Progrès window's next figures (another period) do not read the file again.
        QString ignored;
        db->execute("PRAGMA cache_size = -16384", &ignored);
    }
    if (access == Access::Write && maxPageCount > 0) {
        const QByteArray limit = "PRAGMA max_page_count = " + QByteArray::number(maxPageCount);
        if (!db->execute(limit.constData(), reason))
            return nullptr;
    }
    qCDebug(lcJournal) << "opened" << path << (access == Access::Write ? "for writing" : "for reading");
    return db;
}

std::unique_ptr<JournalDatabase> JournalDatabase::openUnchanging(const QString& path, QString* reason)
{
    QUrl uri = QUrl::fromLocalFile(path);
    uri.setQuery(QStringLiteral("immutable=1"));
    sqlite3* handle = nullptr;
    const int code = sqlite3_open_v2(uri.toEncoded().constData(), &handle,
                                     SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    std::unique_ptr<JournalDatabase> db(new JournalDatabase(handle));
    if (code != SQLITE_OK || !db->recognise(Access::Read, reason)) {
        if (code != SQLITE_OK)
            *reason = db->failure(code);
        qCWarning(lcJournal) << "not read:" << path << *reason;
        return nullptr;
    }
    reason->clear();
    qCDebug(lcJournal) << "opened" << path << "for reading, as a file that does not change";
    return db;
}

JournalDatabase::~JournalDatabase()
{
    sqlite3_close_v2(db_);
}

bool JournalDatabase::recognise(Access access, QString* reason)
{
    int code = SQLITE_OK;
    const qint64 applicationId = pragmaValue(db_, "PRAGMA application_id", &code);
    const qint64 version = code == SQLITE_OK ? pragmaValue(db_, "PRAGMA user_version", &code) : 0;
    const qint64 objects = code == SQLITE_OK ? pragmaValue(db_, "SELECT count(*) FROM sqlite_schema", &code) : 0;
    if (code != SQLITE_OK) {
        *reason = failure(code);
        return false;
    }
    const bool blank = applicationId == 0 && version == 0 && objects == 0;
    if (!blank && applicationId != kJournalApplicationId) {
        // Someone else's database: never written to.
        *reason = QStringLiteral("ce fichier n'est pas un journal de Vonel");
        return false;
    }
    if (version > kJournalSchemaVersion) {
        *reason = QStringLiteral("il a été écrit par une version plus récente de Vonel (version %1 du journal)")
                      .arg(version);
        return false;
    }
    if (access == Access::Read)
        return true; // an older or blank file reads as holding nothing of this version
    // WAL: a writer never waits for a reader, and an answer costs one append to the log.
    // NORMAL: a commit survives the program being killed; only a power cut can lose the
    // last ones, never the file's integrity.
    if (!execute("PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;", reason))
        return false;
    if (version < kJournalSchemaVersion)
        return migrate(static_cast<int>(version), reason);
    return true;
}

bool JournalDatabase::migrate(int fromVersion, QString* reason)
{
    qCInfo(lcJournal) << "schema from version" << fromVersion << "to" << kJournalSchemaVersion;
    if (!execute("BEGIN IMMEDIATE", reason))
        return false;
    // Each step takes the layout one version up; later versions add theirs below.
    bool ok = true;
    if (fromVersion < 1)
        ok = execute(kSchemaVersion1, reason);
    if (ok) {
        const QByteArray marks = "PRAGMA application_id = " + QByteArray::number(kJournalApplicationId) +
                                 "; PRAGMA user_version = " + QByteArray::number(kJournalSchemaVersion) + ";";
        ok = execute(marks.constData(), reason);
    }
    if (ok)
        ok = execute("COMMIT", reason);
    if (!ok)
        rollBack();
    return ok;
}

bool JournalDatabase::execute(const char* sql, QString* reason)
{
    const int code = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    if (code == SQLITE_OK)
        return true;
    *reason = failure(code);
    qCWarning(lcJournal) << "failed:" << sql << sqlite3_errmsg(db_);
    return false;
}

QString JournalDatabase::failure(int code) const
{
    const QString words = QString::fromUtf8(db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(code));
    const int systemError = db_ != nullptr ? sqlite3_system_errno(db_) : 0;
    const char* path = db_ != nullptr ? sqlite3_db_filename(db_, "main") : nullptr;
    return journalFailureReason(code, systemError, words, path != nullptr ? QFile::decodeName(path) : QString());
}

QString journalFailureReason(int code, int systemError, const QString& words, const QString& path)
{
    switch (code & 0xFF) {
    case SQLITE_FULL:
        return QStringLiteral("le disque est plein");
    case SQLITE_NOTADB:
        return QStringLiteral("ce fichier n'est pas une base de données");
    case SQLITE_CORRUPT:
        return QStringLiteral("le fichier est endommagé");
    case SQLITE_READONLY:
        return QStringLiteral("le fichier ou son dossier est en lecture seule");
    case SQLITE_CANTOPEN:
        // A journal in WAL mode needs its log beside it: when the log cannot be created,
        // SQLite tries to open it as it stands and the error left is "no such file", which
        // would blame a folder that is there.
        if (systemError == ENOENT && !path.isEmpty() && QFileInfo(path).absoluteDir().exists())
            return QStringLiteral("son dossier est en lecture seule");
        return fileFailureReason(QFileDevice::OpenError, systemError, words);
    case SQLITE_IOERR:
        return fileFailureReason(QFileDevice::WriteError, systemError, words);
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return fileFailureReason(QFileDevice::PermissionsError, systemError, words);
    case SQLITE_NOMEM:
        return QStringLiteral("la mémoire manque");
    default:
        return QStringLiteral("une erreur inattendue est survenue (%1)").arg(words);
    }
}

void JournalDatabase::rollBack()
{
    // A full disk or an I/O error may have rolled the transaction back already.
    if (sqlite3_get_autocommit(db_) == 0)
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

qint64 JournalDatabase::lastInsertedRow() const
{
    return sqlite3_last_insert_rowid(db_);
}

JournalStatement::JournalStatement(JournalDatabase& db, const char* sql)
{
    code_ = sqlite3_prepare_v3(db.handle(), sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr);
    if (code_ != SQLITE_OK)
        qCWarning(lcJournal) << "cannot prepare" << sql << sqlite3_errmsg(db.handle());
}

JournalStatement::~JournalStatement()
{
    sqlite3_finalize(stmt_);
}

void JournalStatement::bind(int index, qint64 value)
{
    sqlite3_bind_int64(stmt_, index, value);
}

void JournalStatement::bind(int index, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    sqlite3_bind_text(stmt_, index, bytes.constData(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
}

void JournalStatement::bindNull(int index)
{
    sqlite3_bind_null(stmt_, index);
}

bool JournalStatement::next()
{
    if (stmt_ == nullptr)
        return false;
    code_ = sqlite3_step(stmt_);
    return code_ == SQLITE_ROW;
}

bool JournalStatement::done() const
{
    return code_ == SQLITE_DONE;
}

bool JournalStatement::run()
{
    while (next()) {
    }
    const bool ok = done();
    reset();
    return ok;
}

void JournalStatement::reset()
{
    if (stmt_ == nullptr)
        return;
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

qint64 JournalStatement::integer(int column) const
{
    return sqlite3_column_int64(stmt_, column);
}

bool JournalStatement::isNull(int column) const
{
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

QString JournalStatement::text(int column) const
{
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return QString::fromUtf8(bytes, sqlite3_column_bytes(stmt_, column));
}

char JournalStatement::firstByte(int column) const
{
    const unsigned char* bytes = sqlite3_column_text(stmt_, column);
    return bytes != nullptr ? static_cast<char>(bytes[0]) : '\0';
}

} // namespace vonel

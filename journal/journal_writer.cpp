// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/journal_writer.h"

#include "journal/journal_database.h"
#include "journal/journal_log.h"
#include "journal/journal_words.h"

#include <QStringList>

#include <optional>

namespace vonel {

// Lives as a local of run(), so the connection and its statements are created, used and destroyed
// on the writer thread only; each statement slot is prepared on first use.
struct JournalWriter::Store {
    std::unique_ptr<JournalDatabase> db;
    std::unique_ptr<JournalStatement> startSession;
    std::unique_ptr<JournalStatement> insertAnswer;
    std::unique_ptr<JournalStatement> practised;
    std::unique_ptr<JournalStatement> stopSession;
    std::unique_ptr<JournalStatement> outcome;
    // Cleared at each TrainingStarted and set only when its insert succeeds; while empty, answers,
    // stops and outcomes are dropped, so they never attach to an earlier training.
    std::optional<qint64> session; // the row of the training started last
};

JournalWriter::JournalWriter(QString path, int maxPageCount) : path_(std::move(path)), maxPageCount_(maxPageCount)
{
}

// ending_ is set under the lock before the notify so run() cannot miss the wake; run() drains the
// whole queue before returning, so join() blocks until every queued entry is written or failed.
JournalWriter::~JournalWriter()
{
    {
        const std::lock_guard lock(mutex_);
        ending_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable())
        thread_.join();
}

// The thread starts on the first post, under the lock, so a writer never posted to never opens the
// file; posted_ is the count flush() waits for.
void JournalWriter::post(JournalEntry entry)
{
    {
        const std::lock_guard lock(mutex_);
        queue_.push_back(std::move(entry));
        ++posted_;
        if (!thread_.joinable())
            thread_ = std::thread(&JournalWriter::run, this);
    }
    wake_.notify_one();
}

// Snapshots posted_ and waits for finished_ to reach it, so entries posted afterwards do not
// lengthen the wait; finished_ rises for failed and dropped entries too. With nothing posted yet,
// both are 0 and it returns at once.
void JournalWriter::flush()
{
    std::unique_lock lock(mutex_);
    const uint64_t target = posted_;
    written_.wait(lock, [&] { return finished_ >= target; });
}

QString JournalWriter::problem() const
{
    const std::lock_guard lock(mutex_);
    return problem_;
}

bool JournalWriter::unusable() const
{
    const std::lock_guard lock(mutex_);
    return unusable_;
}

// Only the first reason is kept in problem_; later failures are logged but do not replace it.
void JournalWriter::fail(const QString& reason)
{
    qCWarning(lcJournal) << "cannot write" << path_ << reason;
    const std::lock_guard lock(mutex_);
    if (problem_.isEmpty())
        problem_ = reason;
}

// The lock is held only to wait and pop, and released during the database work, so post() never
// waits on a write.
void JournalWriter::run()
{
    Store store;
    bool opened = false;
    for (;;) {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [&] { return ending_ || !queue_.empty(); });
        // The wait predicate means an empty queue here implies ending_; while entries remain, the
        // loop keeps writing after ending_ so nothing queued is lost.
        if (queue_.empty())
            return; // ending, and everything written
        const JournalEntry entry = std::move(queue_.front());
        queue_.pop_front();
        lock.unlock();

        if (!opened) {
            // Opened here, on first use, so that the window's thread never waits for it.
            opened = true;
            QString reason;
            // Tried once only: on failure opened stays true, and every later entry is popped and
            // counted finished without being written.
            store.db = JournalDatabase::open(path_, JournalDatabase::Access::Write, &reason, maxPageCount_);
            if (!store.db) {
                fail(reason);
                const std::lock_guard failed(mutex_);
                unusable_ = true;
            }
        }
        if (store.db)
            write(store, entry);

        // finished_ rises whether the write succeeded or not, and notify_all lets every flush()
        // waiter recheck its own target.
        lock.lock();
        ++finished_;
        lock.unlock();
        written_.notify_all();
    }
}

void JournalWriter::write(Store& store, const JournalEntry& entry)
{
    JournalDatabase& db = *store.db;
    // Builds the statement when the slot is empty or its earlier preparation failed, so a failed
    // preparation is tried again at the next entry of that kind.
    auto statement = [&db](std::unique_ptr<JournalStatement>& slot, const char* sql) -> JournalStatement& {
        if (!slot || !slot->prepared())
            slot = std::make_unique<JournalStatement>(db, sql);
        return *slot;
    };
    switch (entry.kind) {
    case JournalEntry::Kind::TrainingStarted: {
        JournalStatement& start =
            statement(store.startSession, "INSERT INTO sessions (started_utc_ms) VALUES (?1)");
        start.bind(1, entry.utcMs);
        // Cleared before the insert runs, so a failed insert leaves no current training.
        store.session.reset();
        if (start.run())
            store.session = db.lastInsertedRow();
        else
            fail(db.failure(start.code()));
        return;
    }
    case JournalEntry::Kind::Answer:
        if (!store.session) {
            qCWarning(lcJournal) << "an answer without its training is dropped";
            return;
        }
        writeAnswer(store, entry.answer);
        return;
    // Stop and Outcome update the row of the training started last, found by its id.
    case JournalEntry::Kind::TrainingStopped: {
        if (!store.session)
            return;
        JournalStatement& stop = statement(
            store.stopSession, "UPDATE sessions SET ended_utc_ms = ?1, practised_ms = ?2 WHERE id = ?3");
        stop.bind(1, entry.utcMs);
        stop.bind(2, entry.practisedMs);
        stop.bind(3, *store.session);
        if (!stop.run())
            fail(db.failure(stop.code()));
        return;
    }
    case JournalEntry::Kind::Outcome: {
        if (!store.session)
            return;
        JournalStatement& outcome = statement(store.outcome, "UPDATE sessions SET outcome = ?1 WHERE id = ?2");
        outcome.bind(1, outcomeWord(entry.outcome));
        outcome.bind(2, *store.session);
        if (!outcome.run())
            fail(db.failure(outcome.code()));
        return;
    }
    }
}

bool JournalWriter::writeAnswer(Store& store, const AnswerRecord& answer)
{
    JournalDatabase& db = *store.db;
    if (!store.insertAnswer || !store.insertAnswer->prepared())
        store.insertAnswer = std::make_unique<JournalStatement>(
            db, "INSERT INTO answers (session_id, shown_utc_ms, spelling, ending, time_to_find_ms, "
                "wrong_key_count, wrong_keys, rhythm_s, source) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
    if (!store.practised || !store.practised->prepared())
        store.practised = std::make_unique<JournalStatement>(db, "UPDATE sessions SET practised_ms = ?1 WHERE id = ?2");
    JournalStatement& insert = *store.insertAnswer;
    JournalStatement& practised = *store.practised;

    QStringList keys;
    // Wrong keys are stored as decimal numbers joined by spaces: keys {40, 41} give "40 41" with a
    // count of 2; none gives an empty string and 0.
    for (const int32_t key : answer.wrongKeys)
        keys << QString::number(key);
    insert.bind(1, *store.session);
    insert.bind(2, answer.shownUtcMs);
    insert.bind(3, qint64{answer.spelling});
    insert.bind(4, endingWord(answer.ending));
    if (answer.timeToFindMs)
        insert.bind(5, *answer.timeToFindMs);
    else
        insert.bindNull(5);
    insert.bind(6, static_cast<qint64>(answer.wrongKeys.size()));
    insert.bind(7, keys.join(QLatin1Char(' ')));
    insert.bind(8, qint64{answer.rhythmSeconds});
    if (answer.source)
        insert.bind(9, sourceWord(*answer.source));
    else
        insert.bindNull(9);
    practised.bind(1, answer.practisedMs);
    practised.bind(2, *store.session);

    // The answer and the session's training time so far, committed together.
    QString reason;
    // BEGIN, the insert, the practised update and COMMIT: if any step fails, the transaction is
    // rolled back so the answer and its practised time are stored together or not at all.
    if (!db.execute("BEGIN", &reason)) {
        fail(reason);
        return false;
    }
    if (insert.run() && practised.run() && db.execute("COMMIT", &reason))
        return true;
    // When execute() gave no reason, done() picks whose error code to report: a finished insert
    // means the practised update failed, otherwise the insert did.
    if (reason.isEmpty())
        reason = db.failure(insert.done() ? practised.code() : insert.code());
    fail(reason);
    db.rollBack();
    return false;
}

} // namespace vonel

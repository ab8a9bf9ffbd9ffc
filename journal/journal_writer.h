// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writes the journal on a thread of its own: what a training leaves behind is queued from
// the window's thread at no cost to it, and written in order, each entry committed alone.

#include "trainer/training_record.h"

#include <QString>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace vonel {

class JournalDatabase;
class JournalStatement;

// One entry to write; each applies to the training started last.
struct JournalEntry {
    enum class Kind { TrainingStarted, Answer, TrainingStopped, Outcome };
    Kind kind = Kind::Answer;
    qint64 utcMs = 0;
    qint64 practisedMs = 0;
    SessionOutcome outcome = SessionOutcome::NeverAsked;
    AnswerRecord answer;
};

class JournalWriter {
public:
    // Nothing is opened nor started before the first entry.
    JournalWriter(QString path, int maxPageCount);
    // Writes what is queued, then ends the thread.
    ~JournalWriter();
    JournalWriter(const JournalWriter&) = delete;
    JournalWriter& operator=(const JournalWriter&) = delete;

    // Queues an entry; returns at once. Safe from one thread at a time.
    void post(JournalEntry entry);
    // Returns once every entry posted before is written, or failed.
    void flush();
    // The first failure, as the end of a French sentence; empty while all is well.
    QString problem() const;
    // The file could never be opened for writing: entries are dropped unread.
    bool unusable() const;

private:
    struct Store; // the connection and its statements, on the writer's thread only

    void run();
    void write(Store& store, const JournalEntry& entry);
    bool writeAnswer(Store& store, const AnswerRecord& answer);
    void fail(const QString& reason);

    const QString path_;
    const int maxPageCount_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;   // an entry is queued, or the end is asked
    std::condition_variable written_; // the queue moved on
    std::deque<JournalEntry> queue_;
    uint64_t posted_ = 0;
    uint64_t finished_ = 0;
    bool ending_ = false;
    bool unusable_ = false;
    QString problem_;
    std::thread thread_;
};

} // namespace vonel

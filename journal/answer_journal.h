// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The answer journal: one SQLite file beside the score file that keeps every note asked in
// training and every training; recorded off the window's thread, read back as progress
// figures and as CSV. It never stops training: what fails is said by problem().

#include "journal/progress_figures.h"
#include "trainer/training_record.h"

#include <QString>

#include <memory>

namespace vonel {

class JournalDatabase;
class JournalWriter;

struct JournalOptions {
    // Above 0: the file may grow to this many pages of 4 KiB at most, as if the disk were
    // full beyond; 0 lets it grow as the disk allows.
    int maxPageCount = 0;
};

class AnswerJournal final : public ProgressSource, public TrainingRecorder {
public:
    // The file's name, in the score file's folder.
    static QString fileName(); // "Vonel-journal.sqlite"

    // Opens nothing: the file is opened for writing on the writer's thread at the first
    // record, and for reading at the first figures or export.
    explicit AnswerJournal(const QString& folder, JournalOptions options = {});
    // Writes what is still queued, then closes.
    ~AnswerJournal() override;

    QString path() const { return path_; }

    // TrainingRecorder: each call queues one entry for the writer and returns at once.
    void trainingStarted(qint64 utcMs) override;
    void answerEnded(const AnswerRecord& answer) override;
    void trainingStopped(qint64 utcMs, qint64 practisedMs) override;
    void outcomeChosen(SessionOutcome outcome) override;

    // Returns once everything recorded so far is written, or has failed.
    void flush();

    // ProgressSource: read on the calling thread, after what was recorded is written.
    ProgressFigures figures(const ProgressQuery& query) override;
    bool exportCsv(QIODevice& out, QString* error) override;
    QString problem() const override;

private:
    JournalWriter& writer();
    // The reading connection; null when the file is missing or cannot be read (then
    // readProblem_ says why).
    JournalDatabase* reader();
    void noteReadProblem(const QString& reason);

    QString path_;
    JournalOptions options_;
    std::unique_ptr<JournalWriter> writer_;
    std::unique_ptr<JournalDatabase> reader_;
    QString readProblem_;
};

} // namespace vonel

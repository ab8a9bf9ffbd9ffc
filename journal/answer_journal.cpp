// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/answer_journal.h"

#include "journal/journal_csv.h"
#include "journal/journal_database.h"
#include "journal/journal_figures.h"
#include "journal/journal_log.h"
#include "journal/journal_writer.h"

#include <QDir>

namespace vonel {

namespace {

QString cannotWrite(const QString& path, const QString& reason)
{
    // This is the message for the user, naming the path with the platform's separators and the
    // reason; problem() gives it when the writer reports a problem.
    return QStringLiteral("Le journal des réponses « %1 » ne peut pas être écrit : %2. "
                          "L'entraînement continue sans noter les réponses.")
        .arg(QDir::toNativeSeparators(path), reason);
}

QString cannotRead(const QString& path, const QString& reason)
{
    return QStringLiteral("Le journal des réponses « %1 » ne peut pas être lu : %2.")
        .arg(QDir::toNativeSeparators(path), reason);
}

} // namespace

QString AnswerJournal::fileName()
{
    return QStringLiteral("Vonel-journal.sqlite");
}

AnswerJournal::AnswerJournal(const QString& folder, JournalOptions options)
    : path_(QDir(folder).filePath(fileName())), options_(options)
{
}

AnswerJournal::~AnswerJournal() = default;

JournalWriter& AnswerJournal::writer()
{
    // The writer is made only when a first entry is posted; every later entry goes to that same
    // writer.
    if (!writer_)
        writer_ = std::make_unique<JournalWriter>(path_, options_.maxPageCount);
    return *writer_;
}

void AnswerJournal::trainingStarted(qint64 utcMs)
{
    JournalEntry entry;
    entry.kind = JournalEntry::Kind::TrainingStarted;
    entry.utcMs = utcMs;
    writer().post(std::move(entry));
}

void AnswerJournal::answerEnded(const AnswerRecord& answer)
{
    JournalEntry entry;
    entry.kind = JournalEntry::Kind::Answer;
    entry.answer = answer;
    writer().post(std::move(entry));
}

void AnswerJournal::trainingStopped(qint64 utcMs, qint64 practisedMs)
{
    JournalEntry entry;
    entry.kind = JournalEntry::Kind::TrainingStopped;
    entry.utcMs = utcMs;
    entry.practisedMs = practisedMs;
    writer().post(std::move(entry));
}

void AnswerJournal::outcomeChosen(SessionOutcome outcome)
{
    JournalEntry entry;
    entry.kind = JournalEntry::Kind::Outcome;
    entry.outcome = outcome;
    writer().post(std::move(entry));
}

void AnswerJournal::flush()
{
    // Without a writer nothing was posted, so there is nothing to flush.
    if (writer_)
        writer_->flush();
}

JournalDatabase* AnswerJournal::reader()
{
    // The reader is opened once and kept. When opening gives no database, the next call tries
    // again, and a reason is noted even when a database came back.
    if (!reader_) {
        QString reason;
        reader_ = JournalDatabase::open(path_, JournalDatabase::Access::Read, &reason);
        if (!reason.isEmpty())
            noteReadProblem(reason);
    }
    return reader_.get();
}

void AnswerJournal::noteReadProblem(const QString& reason)
{
    qCWarning(lcJournal) << "cannot read" << path_ << reason;
    // Every problem is logged, but only the first becomes the message that problem() and exportCsv
    // report.
    if (readProblem_.isEmpty())
        readProblem_ = cannotRead(path_, reason);
}

ProgressFigures AnswerJournal::figures(const ProgressQuery& query)
{
    flush(); // the answers of the training just stopped belong to the figures
    ProgressFigures figures;
    JournalDatabase* db = reader();
    // With no database the figures stay empty, and any reason has already been noted by reader().
    if (db == nullptr)
        return figures;
    QString reason;
    // The figures are returned as readProgressFigures left them, even when it fails, after noting
    // the reason.
    if (!readProgressFigures(*db, query, &figures, &reason))
        noteReadProblem(reason);
    return figures;
}

bool AnswerJournal::exportCsv(QIODevice& out, QString* error)
{
    flush();
    QString reason;
    JournalDatabase* db = reader();
    // Without a database, an empty CSV is written only when no read problem was recorded; with
    // one, the export fails.
    const bool ok = db != nullptr ? writeJournalCsv(*db, out, &reason)
                                  : readProblem_.isEmpty() && writeEmptyJournalCsv(out, &reason);
    if (ok)
        return true;
    if (error != nullptr)
        *error = reason.isEmpty() ? readProblem_ : QStringLiteral("Les réponses ne peuvent pas être exportées : %1.").arg(reason);
    return false;
}

QString AnswerJournal::problem() const
{
    // A write problem comes before any read problem; with neither, the answer is empty.
    if (writer_) {
        const QString reason = writer_->problem();
        if (!reason.isEmpty())
            return cannotWrite(path_, reason);
    }
    return readProblem_;
}

} // namespace vonel

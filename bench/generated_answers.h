// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A learner's answers made up for the Progrès window's benchmark and preview: daily practice
// that improves, and a source that reduces them to the window's figures as a journal would.

#include "journal/progress_figures.h"

#include <QByteArray>
#include <QDateTime>

#include <vector>

namespace vonel::bench {

struct GeneratedAnswer {
    qint64 shownMs = 0;     // UTC, ms since the epoch
    QDate day;              // local date it was shown on
    int spelling = 0;
    bool found = false;
    int timeMs = 0;         // to find it, when found
    int session = 0;
};

struct GeneratedSession {
    qint64 startMs = 0;
    qint64 endMs = 0;
    bool kept = true;
};

struct GeneratedJournal {
    std::vector<GeneratedAnswer> answers;
    std::vector<GeneratedSession> sessions;
};

// `count` answers spread over `days` days ending on `lastDay`, the same for the same
// arguments.
GeneratedJournal generateJournal(int count, int days, const QDate& lastDay);

// Figures computed from generated answers on every query, as the journal computes them.
class GeneratedSource final : public ProgressSource {
public:
    explicit GeneratedSource(GeneratedJournal journal) : journal_(std::move(journal)) {}

    ProgressFigures figures(const ProgressQuery& query) override;
    bool exportCsv(QIODevice& out, QString* error) override;
    QString problem() const override { return {}; }

private:
    GeneratedJournal journal_;
};

} // namespace vonel::bench

namespace vonel::bench {

// The note table of the main window's layout, with the draw weights that Vonel's own
// scores would give after these answers (each found note rewarded, as training does).
NoteTable noteTableAfter(const GeneratedJournal& journal);

} // namespace vonel::bench

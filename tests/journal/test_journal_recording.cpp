// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A training driven by hand, with the journal recording it: the rows it leaves (found,
// missed, wrong keys and what pressed them, pause left out, the answer at Stop), and the
// writer's order and completeness under load.

#include "journal/answer_journal.h"
#include "trainer/clock.h"

#include "journal_test_support.h"

#include <QTemporaryDir>
#include <QTest>

using namespace vonel;
using namespace vonel::testing;
using Change = TickAnswer::Change;

class TestJournalRecording : public QObject {
    Q_OBJECT
private slots:
    void scriptedTrainingGivesItsRows();
    void secondTrainingIsASessionOfItsOwn();
    void closeWithoutStopLeavesTheSessionUnasked();
    void nothingIsOpenedBeforeTheFirstRecord();
    void everyAnswerWrittenInOrderWhileRead();
    void queuedAnswersWrittenAtTheEnd();
};

// Start, a note found after two wrong keys, one found across a pause, one missed, one cut
// short by Stop, and "Non" to Stop's question.
void TestJournalRecording::scriptedTrainingGivesItsRows()
{
    QTemporaryDir folder;
    AnswerJournal journal(folder.path());
    HandDrivenTraining training(folder.path());
    training.session().setRecorder(&journal);

    const double startedAt = training.now();
    QVERIFY(training.start());
    // The first deadline names the note left from before over an empty staff: not asked.
    QCOMPARE(training.tickAfter(5.05).change, Change::RevealName);
    training.drawNext(20);
    QCOMPARE(training.tickAfter(2).spelling, 20);
    const double shownA = training.now();
    const int32_t keyA = training.keyOf(20);
    QVERIFY(!training.pressAfter(1.5, keyA + 1).revealed);
    QVERIFY(!training.pressAfter(0.5, keyA + 3, KeySource::MidiKeyboard).revealed);
    QVERIFY(training.pressAfter(0.7, keyA, KeySource::MidiKeyboard).revealed);
    QVERIFY(!training.pressAfter(0.1, keyA + 2).revealed); // after it was found: not counted

    training.drawNext(30);
    QCOMPARE(training.tickAfter(2.3).change, Change::NextNote);
    const double shownB = training.now();
    training.clock().advanceSeconds(1);
    training.session().pause(training.now());
    QVERIFY(!training.pressAfter(30, training.keyOf(30)).revealed); // paused: nothing
    training.clock().advanceSeconds(30);
    QVERIFY(training.start(4)); // the same note, a full period of the new rhythm
    QVERIFY(training.pressAfter(2, training.keyOf(30)).revealed);

    training.drawNext(40);
    QCOMPARE(training.tickAfter(2.05, 4).change, Change::NextNote);
    const double shownC = training.now();
    const double deadlineC = training.session().nextChange();
    QCOMPARE(training.tickAfter(4.05, 4).change, Change::RevealName);

    training.drawNext(50);
    QCOMPARE(training.tickAfter(2, 4).change, Change::NextNote);
    const double shownD = training.now();
    QVERIFY(training.pressAfter(1, training.keyOf(50) == 0 ? 1 : 0).sound == std::nullopt);
    training.clock().advanceSeconds(0.5);
    const double stoppedAt = training.now();
    QVERIFY(training.session().stop(stoppedAt));
    training.session().offerAnswered(false);
    journal.flush();

    const QString path = journal.path();
    QCOMPARE(integrity(path), QStringLiteral("ok"));
    const qint64 practised = daysAsMs(stoppedAt - startedAt) - 60000;
    QCOMPARE(sqlRows(path, "SELECT id, started_utc_ms, ended_utc_ms, practised_ms, outcome FROM sessions"),
             (QList<QStringList>{{"1", QString::number(localDaysAsUtcMs(startedAt)),
                                  QString::number(localDaysAsUtcMs(stoppedAt)), QString::number(practised),
                                  "not_kept"}}));

    const QList<QStringList> expected{
        {"1", QString::number(localDaysAsUtcMs(shownA)), "20", "found", "2700", "2",
         QStringLiteral("%1 %2").arg(keyA + 1).arg(keyA + 3), "5", "midi_keyboard"},
        // 1 s before the pause and 2 s after it; the 60 s paused do not count.
        {"1", QString::number(localDaysAsUtcMs(shownB)), "30", "found", "3000", "0", "", "4", "mouse"},
        {"1", QString::number(localDaysAsUtcMs(shownC)), "40", "timed_out", "NULL", "0", "", "4", "NULL"},
        {"1", QString::number(localDaysAsUtcMs(shownD)), "50", "stopped", "NULL", "1",
         training.keyOf(50) == 0 ? "1" : "0", "4", "mouse"},
    };
    QCOMPARE(sqlRows(path, "SELECT session_id, shown_utc_ms, spelling, ending, time_to_find_ms, wrong_key_count, "
                           "wrong_keys, rhythm_s, source FROM answers ORDER BY id"),
             expected);
    QVERIFY(deadlineC > shownC);

    // "Non" leaves the training out of the figures unless asked for.
    ProgressQuery query{ProgressPeriod::Everything, false, QDateTime::currentDateTime()};
    QVERIFY(journal.figures(query).empty());
    query.includeNotKept = true;
    const ProgressFigures figures = journal.figures(query);
    QCOMPARE(figures.sessions, 1);
    QCOMPARE(figures.spellings[20].found, 1);
    QCOMPARE(figures.spellings[40].asked, 1);
    QCOMPARE(figures.spellings[40].found, 0);
    QCOMPARE(figures.spellings[50].asked, 0); // cut short by Stop: neither found nor missed
    QCOMPARE(journal.problem(), QString());
}

// Each Start from discovery opens a session; the answer "Oui" is kept; a second Stop (the
// window closing after a failed save) changes nothing.
void TestJournalRecording::secondTrainingIsASessionOfItsOwn()
{
    QTemporaryDir folder;
    AnswerJournal journal(folder.path());
    HandDrivenTraining training(folder.path());
    training.session().setRecorder(&journal);

    for (const bool kept : {true, false}) {
        QVERIFY(training.start());
        training.tickAfter(5.05);
        training.drawNext(kept ? 7 : 8);
        training.tickAfter(2);
        training.tickAfter(5.05); // missed
        training.clock().advanceSeconds(1);
        QVERIFY(training.session().stop(training.now()));
        training.session().offerAnswered(kept);
        QVERIFY(!training.session().stop(training.now()));
        training.session().offerAnswered(!kept);
    }
    journal.flush();
    QCOMPARE(sqlRows(journal.path(), "SELECT id, outcome FROM sessions ORDER BY id"),
             (QList<QStringList>{{"1", "kept"}, {"2", "not_kept"}}));
    QCOMPARE(sqlRows(journal.path(), "SELECT session_id, spelling, ending FROM answers ORDER BY id"),
             (QList<QStringList>{{"1", "7", "timed_out"}, {"2", "8", "timed_out"}}));
}

// A program ended without Stop (killed): the session has no end and was never asked.
void TestJournalRecording::closeWithoutStopLeavesTheSessionUnasked()
{
    QTemporaryDir folder;
    {
        AnswerJournal journal(folder.path());
        HandDrivenTraining training(folder.path());
        training.session().setRecorder(&journal);
        QVERIFY(training.start());
        training.tickAfter(5.05);
        training.drawNext(3);
        training.tickAfter(2);
        QVERIFY(training.pressAfter(1.25, training.keyOf(3)).revealed);
    }
    const QString path = QDir(folder.path()).filePath(AnswerJournal::fileName());
    QCOMPARE(sqlRows(path, "SELECT ended_utc_ms, practised_ms, outcome FROM sessions"),
             (QList<QStringList>{{"NULL", "8300", "unasked"}}));
    QCOMPARE(sqlRows(path, "SELECT spelling, time_to_find_ms FROM answers"), (QList<QStringList>{{"3", "1250"}}));
}

// Made, the journal opens nothing: the file comes with the first record.
void TestJournalRecording::nothingIsOpenedBeforeTheFirstRecord()
{
    QTemporaryDir folder;
    AnswerJournal journal(folder.path());
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList());
    QVERIFY(journal.figures(ProgressQuery{ProgressPeriod::Everything, true, {}}).empty());
    QCOMPARE(journal.problem(), QString());
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList());
    journal.trainingStarted(0);
    journal.flush();
    QVERIFY(QFile::exists(journal.path()));
    QCOMPARE(sqlRows(journal.path(), "PRAGMA journal_mode"), (QList<QStringList>{{"wal"}}));
    QCOMPARE(sqlRows(journal.path(), "PRAGMA user_version"), (QList<QStringList>{{"1"}}));
}

namespace {

AnswerRecord numbered(int n)
{
    AnswerRecord answer;
    answer.shownUtcMs = n;
    answer.spelling = n % kSpellingCount;
    answer.ending = n % 3 == 0 ? AnswerEnding::TimedOut : AnswerEnding::Found;
    if (answer.ending == AnswerEnding::Found)
        answer.timeToFindMs = 100 + n % 1000;
    answer.rhythmSeconds = 5;
    answer.source = KeySource::Mouse;
    answer.practisedMs = n;
    return answer;
}

} // namespace

// Answers posted fast while the figures are read on this thread: each one written once, in
// order, and the figures read at the end count them all.
void TestJournalRecording::everyAnswerWrittenInOrderWhileRead()
{
    QTemporaryDir folder;
    AnswerJournal journal(folder.path());
    constexpr int kAnswers = 3000;
    journal.trainingStarted(0);
    const ProgressQuery query{ProgressPeriod::Everything, true, QDateTime::fromMSecsSinceEpoch(0)};
    for (int n = 1; n <= kAnswers; ++n) {
        journal.answerEnded(numbered(n));
        if (n % 500 == 0) {
            const ProgressFigures figures = journal.figures(query);
            int asked = 0;
            for (const SpellingFigures& s : figures.spellings)
                asked += s.asked;
            QCOMPARE(asked, n); // figures() waits for what was recorded before it
        }
    }
    journal.flush();
    const QList<QStringList> rows = sqlRows(journal.path(), "SELECT shown_utc_ms FROM answers ORDER BY id");
    QCOMPARE(rows.size(), kAnswers);
    for (int n = 1; n <= kAnswers; ++n)
        QCOMPARE(rows[n - 1].front().toInt(), n);
    QCOMPARE(integrity(journal.path()), QStringLiteral("ok"));
}

// The journal taken down with answers still queued writes them before it goes.
void TestJournalRecording::queuedAnswersWrittenAtTheEnd()
{
    QTemporaryDir folder;
    QString path;
    {
        AnswerJournal journal(folder.path());
        path = journal.path();
        journal.trainingStarted(0);
        for (int n = 1; n <= 500; ++n)
            journal.answerEnded(numbered(n));
        journal.trainingStopped(1000, 999);
    }
    QCOMPARE(sqlRows(path, "SELECT count(*), min(shown_utc_ms), max(shown_utc_ms) FROM answers"),
             (QList<QStringList>{{"500", "1", "500"}}));
    QCOMPARE(sqlRows(path, "SELECT ended_utc_ms, practised_ms FROM sessions"), (QList<QStringList>{{"1000", "999"}}));
}

QTEST_GUILESS_MAIN(TestJournalRecording)
#include "test_journal_recording.moc"

// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A program killed while it records answers loses at most the one in progress, and leaves
// a journal that passes SQLite's integrity check and takes the next program's answers.

#include "journal/answer_journal.h"

#include "journal_test_support.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using namespace vonel;
using namespace vonel::testing;

class TestJournalKill : public QObject {
    Q_OBJECT
private slots:
    void killedWriterLosesAtMostTheAnswerInProgress();
};

// A child records numbered answers one after the other and says each one written; it is
// killed at random moments, sometimes before its first answer (while the file is being made),
// and a new child goes on from the next number. After each kill the file holds every number
// said written, and at most one more, each once.
void TestJournalKill::killedWriterLosesAtMostTheAnswerInProgress()
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(AnswerJournal::fileName());
    QRandomGenerator random(20261213); // the same moments at every run
    QElapsedTimer elapsed;
    elapsed.start();
    qint64 next = 1;
    int kills = 0;
    int killsAmongAnswers = 0;
    while (kills < 60 && elapsed.elapsed() < 60000) {
        QProcess child;
        child.start(QStringLiteral(JOURNAL_ANSWER_WRITER_PATH), {dir.path(), QString::number(next)});
        QVERIFY2(child.waitForStarted(), qPrintable(child.errorString()));
        const bool amongAnswers = kills % 4 != 0;
        if (amongAnswers) {
            // From its first answer written on, the kill lands among answers.
            QVERIFY2(child.waitForReadyRead(10000), child.readAllStandardError().constData());
            ++killsAmongAnswers;
        }
        QThread::usleep(random.bounded(0u, 20000u));
        child.kill();
        QVERIFY(child.waitForFinished());
        QVERIFY2(child.exitStatus() == QProcess::CrashExit, child.readAllStandardError().constData());
        ++kills;

        qint64 lastWritten = next - 1;
        for (const QByteArray& line : child.readAllStandardOutput().split('\n'))
            if (line.startsWith("written "))
                lastWritten = line.mid(8).toLongLong();

        if (!QFile::exists(path)) {
            QCOMPARE(lastWritten, next - 1); // killed before it made the file
            continue;
        }
        QCOMPARE(integrity(path), QStringLiteral("ok"));
        if (sqlRows(path, "SELECT count(*) FROM sqlite_schema WHERE name = 'answers'") == QList<QStringList>{{"0"}}) {
            QCOMPARE(lastWritten, next - 1); // killed while it made the file: the next one makes it
            continue;
        }
        const QList<QStringList> rows =
            sqlRows(path, "SELECT count(*), count(DISTINCT shown_utc_ms), coalesce(min(shown_utc_ms), 0), "
                          "coalesce(max(shown_utc_ms), 0) FROM answers");
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].size(), 4);
        const qint64 count = rows[0][0].toLongLong();
        const qint64 highest = rows[0][3].toLongLong();
        QCOMPARE(rows[0][1].toLongLong(), count); // each answer once
        if (count > 0)
            QCOMPARE(rows[0][2].toLongLong(), 1);
        QCOMPARE(count, highest); // nothing missing below the highest
        QVERIFY2(highest >= lastWritten && highest <= lastWritten + 1,
                 qPrintable(QStringLiteral("kill %1: %2 written, %3 in the file").arg(kills).arg(lastWritten).arg(highest)));
        next = highest + 1;
    }
    qInfo("%d kills, %lld answers, %lld ms", kills, next - 1, static_cast<long long>(elapsed.elapsed()));
    QVERIFY(killsAmongAnswers >= 30);
    QVERIFY(next - 1 > kills); // the kills did land among answers

    // The next program reads it all and writes on.
    AnswerJournal journal(dir.path());
    const ProgressFigures figures = journal.figures(ProgressQuery{ProgressPeriod::Everything, true, {}});
    int asked = 0;
    for (const SpellingFigures& s : figures.spellings)
        asked += s.asked;
    QCOMPARE(asked, next - 1);
    journal.trainingStarted(0);
    journal.flush();
    QCOMPARE(journal.problem(), QString());
}

QTEST_GUILESS_MAIN(TestJournalKill)
#include "test_journal_kill.moc"

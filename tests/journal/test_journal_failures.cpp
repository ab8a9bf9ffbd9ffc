// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A journal that cannot be written or read: training goes on as before, the score file is
// saved as before, the journal's file is left as it was, and problem() says why in French.

#include "journal/answer_journal.h"
#include "journal/journal_database.h"

#include "journal_test_support.h"

#include <QDir>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>

using namespace vonel;
using namespace vonel::testing;
using Change = TickAnswer::Change;

namespace {

AnswerRecord someAnswer(qint64 n)
{
    AnswerRecord answer;
    answer.shownUtcMs = n;
    answer.spelling = static_cast<int32_t>(n % kSpellingCount);
    answer.ending = AnswerEnding::Found;
    answer.timeToFindMs = 1000;
    answer.wrongKeys = {1, 2, 3};
    answer.rhythmSeconds = 5;
    answer.source = KeySource::Mouse;
    return answer;
}

// A journal of a few answers, closed.
void writeJournal(const QString& folder, int answers)
{
    AnswerJournal journal(folder);
    journal.trainingStarted(0);
    for (int n = 1; n <= answers; ++n)
        journal.answerEnded(someAnswer(n));
    journal.trainingStopped(answers + 1, 1000);
}

} // namespace

class TestJournalFailures : public QObject {
    Q_OBJECT
private slots:
    void trainingGoesOn_data();
    void trainingGoesOn();
    void readOnlyFolder();
    void readOnlyFolderOfAClosedJournal();
    void cantOpenNamesTheRealCause_data();
    void cantOpenNamesTheRealCause();

private:
    void trainAndCheck(AnswerJournal& journal, const QString& reason);
};

void TestJournalFailures::trainingGoesOn_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("fileKept"); // the file's bytes must not change
    QTest::newRow("folder that cannot hold files") << "under a file" << "n'est pas un dossier" << false;
    QTest::newRow("file that is not a database") << "text" << "n'est pas une base de données" << true;
    QTest::newRow("journal of a newer version") << "newer" << "version plus récente de Vonel" << true;
    QTest::newRow("someone else's database") << "foreign" << "n'est pas un journal de Vonel" << true;
    QTest::newRow("damaged journal") << "damaged" << "endommagé" << true;
    QTest::newRow("full disk") << "full" << "le disque est plein" << false;
}

// A training of one found note and one missed, Stop, "Oui": as without a journal.
void TestJournalFailures::trainAndCheck(AnswerJournal& journal, const QString& reason)
{
    QTemporaryDir scoreFolder;
    HandDrivenTraining training(scoreFolder.path());
    training.session().setRecorder(&journal);
    QVERIFY(training.start());
    QCOMPARE(training.tickAfter(5.05).change, Change::RevealName);
    training.drawNext(25);
    QCOMPARE(training.tickAfter(2).spelling, 25);
    const KeyAnswer found = training.pressAfter(1, training.keyOf(25));
    QCOMPARE(found.revealed, std::optional<int32_t>(25));
    QCOMPARE(found.sound, std::optional<int16_t>(training.session().noteTable()[25].MidiNote));
    training.drawNext(26);
    QCOMPARE(training.tickAfter(4.05).spelling, 26);
    QCOMPARE(training.tickAfter(5.05).change, Change::RevealName);
    QVERIFY(training.session().stop(training.now()));
    training.session().offerAnswered(true);
    QString error;
    QVERIFY2(training.session().keepScores(&error), qPrintable(error));
    QByteArray scores = QByteArray("0\r\n").repeated(kSpellingCount);
    scores.replace(25 * 3, 1, "20");
    QCOMPARE(fileBytes(QDir(scoreFolder.path()).filePath(QStringLiteral("Vonel.ini"))), scores);

    journal.flush();
    const QString problem = journal.problem();
    QVERIFY2(problem.startsWith(QStringLiteral("Le journal des réponses « %1 » ne peut pas être")
                                    .arg(QDir::toNativeSeparators(journal.path()))),
             qPrintable(problem));
    QVERIFY2(problem.contains(reason), qPrintable(problem));
    QVERIFY2(problem.endsWith(QLatin1Char('.')), qPrintable(problem));
    // The figures are empty or those of the part still readable; asking them harms nothing.
    journal.figures(ProgressQuery{ProgressPeriod::Everything, true, {}});
}

void TestJournalFailures::trainingGoesOn()
{
    QFETCH(QString, situation);
    QFETCH(QString, reason);
    QFETCH(bool, fileKept);

    QTemporaryDir dir;
    QString folder = dir.path();
    const QString path = QDir(folder).filePath(AnswerJournal::fileName());
    JournalOptions options;
    if (situation == QLatin1String("under a file")) {
        QVERIFY(writeFile(dir.filePath(QStringLiteral("plain")), "a file"));
        folder = dir.filePath(QStringLiteral("plain"));
    } else if (situation == QLatin1String("text")) {
        QVERIFY(writeFile(path, QByteArray("Ceci n'est pas un journal.\n").repeated(200)));
    } else if (situation == QLatin1String("newer")) {
        const QByteArray sql = "CREATE TABLE answers (x); PRAGMA application_id = " +
                               QByteArray::number(kJournalApplicationId) + "; PRAGMA user_version = " +
                               QByteArray::number(kJournalSchemaVersion + 1) + ";";
        QVERIFY(runSql(path, sql.constData()));
    } else if (situation == QLatin1String("foreign")) {
        QVERIFY(runSql(path, "CREATE TABLE recettes (nom TEXT); INSERT INTO recettes VALUES ('tarte');"));
    } else if (situation == QLatin1String("damaged")) {
        writeJournal(folder, 400);
        QByteArray bytes = fileBytes(path);
        QVERIFY(bytes.size() > 4096 * 3);
        // Every page but the first (the schema) overwritten.
        bytes.replace(4096, bytes.size() - 4096, QByteArray(bytes.size() - 4096, '\xA5'));
        QVERIFY(writeFile(path, bytes));
    } else if (situation == QLatin1String("full")) {
        options.maxPageCount = 8;
    }
    const QByteArray before = fileBytes(path);

    AnswerJournal journal(folder, options);
    if (situation == QLatin1String("full")) {
        // Answers until the file may grow no more.
        journal.trainingStarted(0);
        for (int n = 1; n < 20000 && journal.problem().isEmpty(); ++n) {
            journal.answerEnded(someAnswer(n));
            if (n % 100 == 0)
                journal.flush();
        }
        QVERIFY(!journal.problem().isEmpty());
    }
    trainAndCheck(journal, reason);
    if (QTest::currentTestFailed())
        return;

    if (fileKept)
        QCOMPARE(fileBytes(path), before);
    if (situation == QLatin1String("full")) {
        QCOMPARE(integrity(path), QStringLiteral("ok"));
        QVERIFY(sqlRows(path, "SELECT count(*) FROM answers").front().front().toInt() > 100);
    }
}

// A folder the user may not write in. Root writes anywhere, so this runs for users only;
// the folder under a plain file above stops root as well.
void TestJournalFailures::readOnlyFolder()
{
    if (::geteuid() == 0)
        QSKIP("root may write in a read-only folder");
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("locked"));
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    {
        AnswerJournal journal(folder);
        trainAndCheck(journal, QStringLiteral("vous n'avez pas le droit"));
    }
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList());
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// A journal closed cleanly (no log beside it) in a folder made read-only afterwards: SQLite
// cannot create the log, and the error it leaves ("no such file") must not be taken for a
// missing folder. Root needs the immutable flag for it, where the file system has one.
void TestJournalFailures::readOnlyFolderOfAClosedJournal()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("locked"));
    QVERIFY(QDir().mkpath(folder));
    writeJournal(folder, 3);
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("Vonel-journal.sqlite")});
    const auto lock = [&folder](bool on) {
        if (::geteuid() != 0)
            return QFile::setPermissions(folder, on ? QFileDevice::ReadOwner | QFileDevice::ExeOwner
                                                    : QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                          QFileDevice::ExeOwner);
        return QProcess::execute(QStringLiteral("chattr"), {on ? QStringLiteral("+i") : QStringLiteral("-i"), folder}) == 0;
    };
    if (!lock(true))
        QSKIP("the folder cannot be made read-only here");
    auto unlock = qScopeGuard([&lock] { lock(false); }); // a failed check leaves no locked folder behind
    {
        AnswerJournal journal(folder);
        trainAndCheck(journal, QStringLiteral("son dossier est en lecture seule"));
        QVERIFY2(!journal.problem().contains(QStringLiteral("n'existe pas")), qPrintable(journal.problem()));
        // What it holds is still shown, not an empty journal.
        const ProgressFigures read = journal.figures(ProgressQuery{ProgressPeriod::Everything, true, {}});
        int asked = 0;
        for (const SpellingFigures& spelling : read.spellings)
            asked += spelling.asked;
        QCOMPARE(asked, 3);
    }
    unlock.dismiss();
    QVERIFY(lock(false));
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("Vonel-journal.sqlite")});
}

void TestJournalFailures::cantOpenNamesTheRealCause_data()
{
    QTest::addColumn<int>("systemError");
    QTest::addColumn<bool>("folderThere");
    QTest::addColumn<QString>("reason");
    QTest::newRow("log not creatable beside the journal") << ENOENT << true << "son dossier est en lecture seule";
    QTest::newRow("folder missing") << ENOENT << false << "le dossier n'existe pas";
    QTest::newRow("no right to the file") << EACCES << true << "vous n'avez pas le droit";
}

void TestJournalFailures::cantOpenNamesTheRealCause()
{
    QFETCH(int, systemError);
    QFETCH(bool, folderThere);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString folder = folderThere ? dir.path() : dir.filePath(QStringLiteral("gone"));
    const QString said = journalFailureReason(SQLITE_CANTOPEN, systemError, QStringLiteral("unable to open database file"),
                                              QDir(folder).filePath(QStringLiteral("Vonel-journal.sqlite")));
    QVERIFY2(said.startsWith(reason), qPrintable(said));
}

QTEST_GUILESS_MAIN(TestJournalFailures)
#include "test_journal_failures.moc"

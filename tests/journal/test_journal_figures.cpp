// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The figures and the CSV read back from a small journal of three trainings in Paris time:
// one across midnight, one answered "Non", one across the change to summer time.

#include "journal/answer_journal.h"
#include "journal/journal_csv.h"
#include "journal/journal_figures.h"

#include "journal_test_support.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QTest>

#include <ctime>

using namespace vonel;
using namespace vonel::testing;

namespace {

// Milliseconds since the epoch for a wall-clock time in 2026, read in the local zone; it gives
// Paris time only after initTestCase has set TZ, which is why the fixture is written there and not
// at load time.
qint64 paris(int month, int day, int hour, int minute, int second)
{
    return QDateTime(QDate(2026, month, day), QTime(hour, minute, second), Qt::LocalTime).toMSecsSinceEpoch();
}

// Every answer has a rhythm of 5 seconds; a timed-out or stopped answer leaves timeToFind empty,
// and passing std::nullopt for the source gives an answer with no source.
AnswerRecord answer(qint64 shown, int spelling, AnswerEnding ending, std::optional<qint64> timeToFind = {},
                    std::vector<int32_t> wrongKeys = {}, std::optional<KeySource> source = KeySource::Mouse)
{
    AnswerRecord a;
    a.shownUtcMs = shown;
    a.spelling = spelling;
    a.ending = ending;
    a.timeToFindMs = timeToFind;
    a.wrongKeys = std::move(wrongKeys);
    a.rhythmSeconds = 5;
    a.source = source;
    return a;
}

// Training 1 (kept): from 23:58 on 27 March into the 28th, 3 minutes.
// Training 2 ("Non"): the 28th at 10:00, 1 minute.
// Training 3 (never asked, the program ended): the 29th from 01:59 CET to 03:01 CEST, the
// clocks going forward at 02:00, 2 minutes.
void writeFixture(AnswerJournal& journal)
{
    using E = AnswerEnding;
    journal.trainingStarted(paris(3, 27, 23, 58, 0));
    journal.answerEnded(answer(paris(3, 27, 23, 58, 10), 10, E::Found, 1200));
    journal.answerEnded(answer(paris(3, 27, 23, 59, 50), 10, E::Found, 2000));
    // No source given, so the CSV's Source column stays empty for this row.
    journal.answerEnded(answer(paris(3, 28, 0, 0, 5), 11, E::TimedOut, {}, {}, std::nullopt));
    journal.answerEnded(answer(paris(3, 28, 0, 0, 20), 10, E::Found, 1000, {3, 5}, KeySource::MidiKeyboard));
    // A stopped answer counts neither as asked nor as found in the figures, so spelling 12 shows 0
    // asked even though it was shown.
    journal.answerEnded(answer(paris(3, 28, 0, 0, 40), 12, E::Stopped, {}, {17}));
    // 180000 ms make the 3.0 minutes credited to 27 March, the training's first day, even though
    // most of its answers fall on the 28th.
    journal.trainingStopped(paris(3, 28, 0, 0, 45), 180000);
    journal.outcomeChosen(SessionOutcome::Kept);

    journal.trainingStarted(paris(3, 28, 10, 0, 0));
    journal.answerEnded(answer(paris(3, 28, 10, 0, 5), 10, E::TimedOut, {}, {14}));
    journal.answerEnded(answer(paris(3, 28, 10, 0, 12), 20, E::Found, 500, {}, KeySource::Microphone));
    journal.trainingStopped(paris(3, 28, 10, 1, 0), 60000);
    journal.outcomeChosen(SessionOutcome::NotKept);

    // This training is never stopped, so no outcome is chosen; it counts with the kept ones and
    // its 2 minutes come from the last answer's practisedMs.
    journal.trainingStarted(paris(3, 29, 1, 59, 0));
    journal.answerEnded(answer(paris(3, 29, 1, 59, 30), 40, E::Found, 3000));
    journal.answerEnded(answer(paris(3, 29, 3, 0, 30), 40, E::Found, 1000));
    AnswerRecord last = answer(paris(3, 29, 3, 1, 0), 40, E::TimedOut);
    last.practisedMs = 120000;
    journal.answerEnded(last);
    // Written out now so that the figures and the CSV read all ten answers.
    journal.flush();
}

using Days = QList<QList<QVariant>>; // date, asked, found, median (or -1), minutes
using Spellings = QList<QList<int>>;  // spelling, asked, found, median (or -1)

} // namespace

class TestJournalFigures : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void figures_data();
    void figures();
    void emptyJournalGivesEmptyFigures();
    void median_data();
    void median();
    void csvOfTheFixture();
    void csvField_data();
    void csvField();

private:
    QTemporaryDir folder_;
    std::unique_ptr<AnswerJournal> journal_;
};

void TestJournalFigures::initTestCase()
{
    // The test's environment sets it too; here for a run by hand.
    qputenv("TZ", "Europe/Paris");
    // tzset makes the C library read the new TZ; without it, local times could still follow the
    // old zone.
    tzset();
    // The fixture does cross the change to summer time.
    QCOMPARE(QDateTime::fromMSecsSinceEpoch(paris(3, 29, 1, 59, 30)).offsetFromUtc(), 3600);
    QCOMPARE(QDateTime::fromMSecsSinceEpoch(paris(3, 29, 3, 0, 30)).offsetFromUtc(), 7200);
    // One journal, written once, serves every test below; they only read it, so their order does
    // not matter.
    journal_ = std::make_unique<AnswerJournal>(folder_.path());
    writeFixture(*journal_);
    QCOMPARE(journal_->problem(), QString());
}

void TestJournalFigures::figures_data()
{
    QTest::addColumn<int>("period");
    QTest::addColumn<bool>("includeNotKept");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<int>("sessions");
    QTest::addColumn<Days>("days");
    QTest::addColumn<Spellings>("spellings");

    // 29 March 2026 is a Sunday, the day of the last training.
    const QDateTime sunday(QDate(2026, 3, 29), QTime(12, 0));
    const auto all = int(ProgressPeriod::Everything);
    // For 27 March the median of 1200 and 2000 is 1600; on the 28th only the 00:00:20 answer was
    // found, so the median is 1000 and the training's minutes are all on the 27th.
    const Days keptDays{{QDate(2026, 3, 27), 2, 2, 1600, 3.0},
                        {QDate(2026, 3, 28), 2, 1, 1000, 0.0},
                        {QDate(2026, 3, 29), 3, 2, 2000, 2.0}};
    QTest::newRow("everything, Non left out")
        << all << false << sunday << 2 << keptDays
        << Spellings{{10, 3, 3, 1200}, {11, 1, 0, -1}, {12, 0, 0, -1}, {20, 0, 0, -1}, {40, 3, 2, 2000}};
    // Adding training 2 to the 28th: 4 asked, found times 1000 and 500 giving a median of 750, and
    // its 60000 ms as 1.0 minute.
    QTest::newRow("everything, Non included")
        << all << true << sunday << 3
        << Days{{QDate(2026, 3, 27), 2, 2, 1600, 3.0},
                {QDate(2026, 3, 28), 4, 2, 750, 1.0},
                {QDate(2026, 3, 29), 3, 2, 2000, 2.0}}
        << Spellings{{10, 4, 3, 1200}, {11, 1, 0, -1}, {20, 1, 1, 500}, {40, 3, 2, 2000}};
    QTest::newRow("last session") << int(ProgressPeriod::LastSession) << false << sunday << 1
                                  << Days{{QDate(2026, 3, 29), 3, 2, 2000, 2.0}}
                                  << Spellings{{10, 0, 0, -1}, {40, 3, 2, 2000}};
    // Seven days back from the 29th still include the 27th, so this matches the whole kept
    // journal.
    QTest::newRow("7 days to 29 March") << int(ProgressPeriod::Last7Days) << false << sunday << 2 << keptDays
                                        << Spellings{{10, 3, 3, 1200}, {40, 3, 2, 2000}};
    // From the 28th at 00:00: the first training's minutes count on its first day left.
    QTest::newRow("7 days to 3 April")
        << int(ProgressPeriod::Last7Days) << false << QDateTime(QDate(2026, 4, 3), QTime(23, 59)) << 2
        << Days{{QDate(2026, 3, 28), 2, 1, 1000, 3.0}, {QDate(2026, 3, 29), 3, 2, 2000, 2.0}}
        << Spellings{{10, 1, 1, 1000}, {11, 1, 0, -1}, {40, 3, 2, 2000}};
    // Thirty days ending on 27 April start on 29 March, leaving only the third training.
    QTest::newRow("30 days to 27 April")
        << int(ProgressPeriod::Last30Days) << true << QDateTime(QDate(2026, 4, 27), QTime(8, 0)) << 1
        << Days{{QDate(2026, 3, 29), 3, 2, 2000, 2.0}} << Spellings{{10, 0, 0, -1}, {40, 3, 2, 2000}};
    // Thirty days ending on 28 April start on 30 March, so nothing is left and every spelling's
    // figures are zero.
    QTest::newRow("30 days to 28 April") << int(ProgressPeriod::Last30Days) << true
                                         << QDateTime(QDate(2026, 4, 28), QTime(0, 0)) << 0 << Days{}
                                         << Spellings{{40, 0, 0, -1}};
}

void TestJournalFigures::figures()
{
    QFETCH(int, period);
    QFETCH(bool, includeNotKept);
    QFETCH(QDateTime, now);
    QFETCH(int, sessions);
    QFETCH(Days, days);
    QFETCH(Spellings, spellings);

    const ProgressFigures figures = journal_->figures(ProgressQuery{ProgressPeriod(period), includeNotKept, now});
    QCOMPARE(figures.sessions, sessions);
    Days actualDays;
    for (const DayFigures& d : figures.days)
        actualDays.append({d.day, d.asked, d.found, d.medianFoundMs.value_or(-1), d.minutesPractised});
    QCOMPARE(actualDays, days);
    for (const QList<int>& expected : spellings) {
        // The spellings are indexed by spelling number; only those named in the row are checked.
        const SpellingFigures& s = figures.spellings[size_t(expected[0])];
        QCOMPARE((QList<int>{expected[0], s.asked, s.found, s.medianFoundMs.value_or(-1)}), expected);
    }
    QCOMPARE(journal_->problem(), QString());
}

void TestJournalFigures::emptyJournalGivesEmptyFigures()
{
    QTemporaryDir folder;
    AnswerJournal journal(folder.path());
    journal.trainingStarted(0);
    journal.trainingStopped(1000, 1000);
    // A training without any answer counts as no session, so even "last session" is empty.
    const ProgressFigures figures = journal.figures(ProgressQuery{ProgressPeriod::LastSession, true, {}});
    QVERIFY(figures.empty());
    QCOMPARE(figures.sessions, 0);
    QCOMPARE(journal.problem(), QString());
}

void TestJournalFigures::median_data()
{
    QTest::addColumn<QList<int>>("values");
    QTest::addColumn<int>("median");
    QTest::newRow("none") << QList<int>{} << -1;
    QTest::newRow("one") << QList<int>{700} << 700;
    QTest::newRow("odd, unordered") << QList<int>{900, 100, 500} << 500;
    // Sorted, the middle two are 2000 and 3000; their mean is 2500.
    QTest::newRow("even: the middle two averaged") << QList<int>{4000, 1000, 2000, 3000} << 2500;
    // The mean 1000.5 is rounded up to 1001.
    QTest::newRow("even, half rounded up") << QList<int>{1000, 1001} << 1001;
}

void TestJournalFigures::median()
{
    QFETCH(QList<int>, values);
    QFETCH(int, median);
    std::vector<int> v(values.begin(), values.end());
    QCOMPARE(medianOf(v).value_or(-1), median);
}

void TestJournalFigures::csvOfTheFixture()
{
    QBuffer out;
    QVERIFY(out.open(QIODevice::WriteOnly));
    QString error;
    QVERIFY2(journal_->exportCsv(out, &error), qPrintable(error));
    // A UTF-8 byte order mark first, then CRLF line ends; times are shown local and in UTC, one
    // hour apart before the change to summer time and two after it, and an answer not found leaves
    // the time to find empty.
    const QByteArray expected =
        "\xEF\xBB\xBF"
        "Séance,Début de la séance,Séance gardée,Montrée le,Montrée le (UTC),Indice,Note,Note MIDI,Fin,Trouvée,"
        "Temps pour trouver (ms),Touches fausses,Touches fausses jouées (0 = Do le plus grave),Rythme (s),Source\r\n"
        "1,2026-03-27T23:58:00,oui,2026-03-27T23:58:10,2026-03-27T22:58:10.000Z,10,Sol,43,trouvée,oui,1200,0,,5,"
        "souris\r\n"
        "1,2026-03-27T23:58:00,oui,2026-03-27T23:59:50,2026-03-27T22:59:50.000Z,10,Sol,43,trouvée,oui,2000,0,,5,"
        "souris\r\n"
        "1,2026-03-27T23:58:00,oui,2026-03-28T00:00:05,2026-03-27T23:00:05.000Z,11,Sol#,44,temps écoulé,non,,0,,5,"
        "\r\n"
        "1,2026-03-27T23:58:00,oui,2026-03-28T00:00:20,2026-03-27T23:00:20.000Z,10,Sol,43,trouvée,oui,1000,2,3 5,5,"
        "clavier MIDI\r\n"
        "1,2026-03-27T23:58:00,oui,2026-03-28T00:00:40,2026-03-27T23:00:40.000Z,12,Lab,44,entraînement arrêté,non,,"
        "1,17,5,souris\r\n"
        "2,2026-03-28T10:00:00,non,2026-03-28T10:00:05,2026-03-28T09:00:05.000Z,10,Sol,43,temps écoulé,non,,1,14,5,"
        "souris\r\n"
        "2,2026-03-28T10:00:00,non,2026-03-28T10:00:12,2026-03-28T09:00:12.000Z,20,Ré,50,trouvée,oui,500,0,,5,"
        "microphone\r\n"
        "3,2026-03-29T01:59:00,jamais demandé,2026-03-29T01:59:30,2026-03-29T00:59:30.000Z,40,Mi,64,trouvée,oui,3000,"
        "0,,5,souris\r\n"
        "3,2026-03-29T01:59:00,jamais demandé,2026-03-29T03:00:30,2026-03-29T01:00:30.000Z,40,Mi,64,trouvée,oui,1000,"
        "0,,5,souris\r\n"
        "3,2026-03-29T01:59:00,jamais demandé,2026-03-29T03:01:00,2026-03-29T01:01:00.000Z,40,Mi,64,temps écoulé,non,"
        ",0,,5,souris\r\n";
    // Compared line by line first so that a failure shows the first row that differs; each piece
    // still ends in its '\r'.
    const QList<QByteArray> actualLines = out.data().split('\n');
    const QList<QByteArray> expectedLines = expected.split('\n');
    for (qsizetype i = 0; i < std::min(actualLines.size(), expectedLines.size()); ++i)
        QCOMPARE(actualLines[i], expectedLines[i]);
    // The whole comparison also catches rows missing or added at the end.
    QCOMPARE(out.data(), expected);
}

void TestJournalFigures::csvField_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("field");
    QTest::newRow("plain") << "Sol#" << "Sol#";
    QTest::newRow("blank inside") << "3 5" << "3 5";
    // A field is quoted only when it holds a comma, a double quote or a line break; a blank alone
    // leaves it plain.
    QTest::newRow("comma") << "a,b" << "\"a,b\"";
    // Each double quote inside is doubled, then the whole field is quoted.
    QTest::newRow("quote") << "dit \"oui\"" << "\"dit \"\"oui\"\"\"";
    QTest::newRow("line break") << "deux\r\nlignes" << "\"deux\r\nlignes\"";
    QTest::newRow("empty") << "" << "";
}

void TestJournalFigures::csvField()
{
    QFETCH(QString, value);
    QFETCH(QString, field);
    // Checks the field as written into each CSV cell, separators and line ends not included.
    QCOMPARE(vonel::csvField(value), field);
}

QTEST_GUILESS_MAIN(TestJournalFigures)
#include "test_journal_figures.moc"

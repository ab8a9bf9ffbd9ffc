// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window and its journal: nothing opened at start-up, a training recorded from its
// Start with what pressed each key (the mouse, a MIDI keyboard), and the figures offered to
// the Progrès window.

#include "journal/answer_journal.h"

#include "journal_test_support.h"
#include "support/fakes.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace vonel;
using namespace vonel::testing;

class TestJournalWindow : public QObject {
    Q_OBJECT
private slots:
    void trainingRecordedWithItsKeySources();
    void progressSourceMadeWhenAskedFor();
    void noJournalWithoutItsMaker();
};

namespace {

Form1Services withJournal(Form1Services services)
{
    services.openJournal = [](const QString& folder) { return std::make_unique<AnswerJournal>(folder); };
    return services;
}

int32_t askedKey(const Form1& form)
{
    const TrainingSession& s = form.session();
    return s.noteTable()[size_t(s.noteDraw().CurrentNote())].Key;
}

} // namespace

void TestJournalWindow::trainingRecordedWithItsKeySources()
{
    QTemporaryDir folder;
    Fakes fakes;
    *fakes.randoms = {0.1, 0.3, 0.5, 0.7, 0.9, 0.2, 0.4, 0.6, 0.8};
    Form1 form(withJournal(fakes.services(folder.path())));
    const QString path = QDir(folder.path()).filePath(AnswerJournal::fileName());
    QVERIFY(!QFile::exists(path)); // not at start-up

    auto tickAfter = [&](double seconds) {
        fakes.clock->advanceSeconds(seconds);
        form.Timer1_Timer();
    };
    form.Command1_Click();
    tickAfter(5.05); // the name left from before, over the empty staff
    tickAfter(2);    // the first note
    fakes.clock->advanceSeconds(1.5);
    form.HandleKey(askedKey(form));
    tickAfter(3.6); // the second note
    fakes.clock->advanceSeconds(2.25);
    const int32_t key = askedKey(form);
    QCOMPARE(fakes.keyboard->play({0x90, uint8_t(key + kLowestMidiNote), 100}), key);
    QCoreApplication::processEvents();
    QVERIFY(form.session().nameRevealed());
    tickAfter(2.8);  // the third note
    tickAfter(5.05); // missed
    fakes.answers->append(false);
    form.Command3_Click();

    ProgressSource* progress = form.progressSource();
    QVERIFY(progress != nullptr);
    QVERIFY(progress->figures(ProgressQuery{ProgressPeriod::LastSession, false, {}}).empty()); // "Non"
    const ProgressFigures figures = progress->figures(ProgressQuery{ProgressPeriod::LastSession, true, {}});
    QCOMPARE(figures.sessions, 1);
    QCOMPARE(figures.days.size(), size_t(1));
    QCOMPARE(figures.days.front().asked, 3);
    QCOMPARE(figures.days.front().found, 2);
    QCOMPARE(sqlRows(path, "SELECT ending, time_to_find_ms, source FROM answers ORDER BY id"),
             (QList<QStringList>{{"found", "1500", "mouse"},
                                 {"found", "2250", "midi_keyboard"},
                                 {"timed_out", "NULL", "NULL"}}));
    QCOMPARE(sqlRows(path, "SELECT outcome FROM sessions"), (QList<QStringList>{{"not_kept"}}));
    QCOMPARE(progress->problem(), QString());
}

// The Progrès window may come before any training: the journal is made then, and reads as
// empty until something is recorded.
void TestJournalWindow::progressSourceMadeWhenAskedFor()
{
    QTemporaryDir folder;
    Fakes fakes;
    Form1 form(withJournal(fakes.services(folder.path())));
    ProgressSource* progress = form.progressSource();
    QVERIFY(progress != nullptr);
    QCOMPARE(form.progressSource(), progress);
    QVERIFY(progress->figures(ProgressQuery{}).empty());
    QCOMPARE(progress->problem(), QString());
    QVERIFY(!QFile::exists(QDir(folder.path()).filePath(AnswerJournal::fileName())));
}

void TestJournalWindow::noJournalWithoutItsMaker()
{
    QTemporaryDir folder;
    Fakes fakes;
    *fakes.randoms = {0.1, 0.3, 0.5};
    Form1 form(fakes.services(folder.path()));
    QCOMPARE(form.progressSource(), nullptr);
    form.Command1_Click();
    fakes.clock->advanceSeconds(7.1);
    form.Timer1_Timer();
    form.Command3_Click();
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{"Vonel.ini"});
}

QTEST_MAIN(TestJournalWindow)
#include "test_journal_window.moc"

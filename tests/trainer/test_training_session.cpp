// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The training session on its own, without a window: Start, Pause, Stop, the deadlines, the
// reveal, the countdown, the answer to a key and the offer to keep the scores.

#include "trainer/clock.h"
#include "trainer/countdown.h"
#include "trainer/tick_phase.h"
#include "trainer/training_session.h"

#include "support/session_fakes.h"
#include "trainer_test_support.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace vonel;
using namespace vonel::testing;
using Change = TickAnswer::Change;

namespace {

// Builds the score file the session is expected to write when none exists: one "0" line per
// spelling, each ended by CR LF, which keepScoresWritesThem compares against the file that init's
// loadScores leaves behind.
QByteArray zeroFile()
{
    return QByteArray("0\r\n").repeated(kSpellingCount);
}

// True when a key press changed nothing the window shows or plays: no name revealed, no spelling
// shown and no sound; keyNameLabel is not checked, so a press may still carry a label.
bool answersNothing(const KeyAnswer& answer)
{
    return !answer.revealed && !answer.shown && !answer.sound;
}

} // namespace

// Drives one TrainingSession per test function through a hand-moved clock and a scripted random
// source, so every deadline and every drawn note is fixed by the test itself and not by real time
// or chance.
class TestTrainingSession : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void firstSessionAfterStart();
    void revealCountsFromTheDeadline();
    void deadlineFollowsTheWallClock();
    void newRhythmTakesEffectAtTheNextNote();
    void rightKeyInTime();
    void rightKeyTwiceRewardsOnce();
    void rightKeyDuringRevealBringsNothing();
    void enharmonicSpellingSharesItsKey();
    void keysThatOnlyClearNames_data();
    void keysThatOnlyClearNames();
    void reward_data();
    void reward();
    void discovery_data();
    void discovery();
    void keysOutsideTheKeyboardAnswerNothing();
    void pauseThenStartKeepsTheNoteAndDropsUnsavedScores();
    void stopHidesTheNameForTheNextSession();
    void stopOffersTheScoresOnce_data();
    void stopOffersTheScoresOnce();
    void keepScoresWritesThem();
    void failedKeepOffersAgain();
    void startFailsWhenTheScoresCannotBeRead();
    void countdownText_data();
    void countdownText();
    void countdownUnderTheUsersLocale_data();
    void countdownUnderTheUsersLocale();
    void ticksFallHalfAPeriodOffTheDeadline_data();
    void ticksFallHalfAPeriodOffTheDeadline();

private:
    // Rebuilds the session as the window's load does; the locale is passed in so countdown text
    // can be checked under several languages.
    void newSession(const QLocale& locale = QLocale::c());
    bool start(int rhythmSeconds = 5);
    // Moves the clock forward (or back, with a negative value) and then ticks once, returning what
    // the session answers at that instant.
    TickAnswer tickAfter(double seconds, int rhythmSeconds = 5);
    void showSpelling(int spelling);
    QString scorePath() const { return folder_.filePath(QStringLiteral("Vonel.ini")); }

    // Holds Vonel.ini for all test functions; init deletes the file so each test starts from
    // scores the session creates itself.
    QTemporaryDir folder_;
    // Shared with each ScriptedRandom the session owns, so a test can set the next values the draw
    // will use after the session already exists.
    std::shared_ptr<std::vector<double>> randoms_;
    // Time is kept in days (days), which the session receives on every call; advanceSeconds
    // converts a step in seconds.
    testing::ManualClock clock_;
    std::unique_ptr<TrainingSession> session_;
};

// The score file is removed before newSession, because newSession's loadScores then recreates it
// with every score at 0.
void TestTrainingSession::init()
{
    QFile::remove(scorePath());
    // A new vector per test, made before newSession, so the ScriptedRandom built there holds this
    // test's values and none left from the last test.
    randoms_ = std::make_shared<std::vector<double>>();
    clock_ = testing::ManualClock{};
    newSession();
}

void TestTrainingSession::cleanup()
{
    // Destroys the session while folder_ still exists, so nothing the session holds outlives the
    // score folder.
    session_.reset();
}

// As the window's load prepares it: tables from the layout, then the scores.
void TestTrainingSession::newSession(const QLocale& locale)
{
    session_ = std::make_unique<TrainingSession>(ScoreFile(folder_.path()), std::make_unique<testing::ScriptedRandom>(randoms_),
                                                 locale);
    // The tables must exist before loadScores, which fills the scores of the spellings they list.
    session_->buildTables(laidOutStaff(), laidOutKeyboard());
    QString error;
    QVERIFY2(session_->loadScores(&error), qPrintable(error));
}

bool TestTrainingSession::start(int rhythmSeconds)
{
    QString error;
    // The error text is dropped; tests that need it call session_->start directly.
    return session_->start(clock_.days, rhythmSeconds, &error);
}

TickAnswer TestTrainingSession::tickAfter(double seconds, int rhythmSeconds)
{
    clock_.advanceSeconds(seconds);
    return session_->tick(clock_.days, rhythmSeconds);
}

// Starts and lets the first deadline reveal the lowest Do, then draws `spelling` (all scores 0).
void TestTrainingSession::showSpelling(int spelling)
{
    // 5.05 s passes the first 5 s deadline, so the lowest Do is revealed; the next note is drawn 2
    // s later.
    QVERIFY(start());
    QCOMPARE(tickAfter(5.05).change, Change::RevealName);
    const NoteDraw& draw = session_->noteDraw();
    // With every score at 0 the draw is expected to hold 140 entries.
    QCOMPARE(draw.DrawTotal(), 140);
    // Finds the first draw entry holding `spelling` and scripts the random value at the middle of
    // that entry's slice, e.g. entry 3 gives 3.5 / 140 = 0.025.
    for (int entry = 0; entry < draw.DrawTotal(); ++entry) {
        if (draw.Entry(entry) == spelling) {
            *randoms_ = {(entry + 0.5) / draw.DrawTotal()};
            break;
        }
    }
    // The reveal ends at 7.05 s, so this tick draws the next note with the scripted value.
    const TickAnswer drawn = tickAfter(2);
    QCOMPARE(drawn.change, Change::NextNote);
    QCOMPARE(drawn.spelling, spelling);
}

void TestTrainingSession::firstSessionAfterStart()
{
    QVERIFY(start());
    QCOMPARE(session_->mode(), Mode::Training);
    // askToSave turns true as soon as a session has started, before any score changes.
    QVERIFY(session_->askToSave());

    // Five seconds with nothing to show and the countdown running.
    QStringList countdown;
    // 49 steps of 0.1 s reach 4.9 s, just short of the deadline; repeated countdown texts are
    // collapsed, so the list holds each shown value once, from "5" (4.9 s left) to "0" (0.1 s
    // left).
    for (int i = 0; i < 49; ++i) {
        const TickAnswer tick = tickAfter(0.1);
        QCOMPARE(tick.change, Change::None);
        QVERIFY(tick.countdown);
        if (countdown.isEmpty() || countdown.last() != *tick.countdown)
            countdown << *tick.countdown;
        QVERIFY(!session_->nameRevealed());
    }
    QCOMPARE(countdown, (QStringList{"5", "4", "3", "2", "1", "0"}));

    // Then the name of the lowest Do for two seconds.
    TickAnswer tick = tickAfter(0.15);
    QCOMPARE(tick.change, Change::RevealName);
    QCOMPARE(tick.spelling, 0);
    QCOMPARE(session_->noteTable()[0].Name, QStringLiteral("Do"));
    QCOMPARE(tick.countdown.value_or(QString()), QStringLiteral("2"));
    QVERIFY(session_->nameRevealed());
    // 6.9 s: still inside the reveal, which ends at 7 s.
    QCOMPARE(tickAfter(1.85).change, Change::None);
    QVERIFY(session_->nameRevealed());

    // Then the first note, never the lowest Do, with a full period.
    *randoms_ = {0.0, 0.0, 0.6};
    // 7.0 s ends the reveal; the new note gets a full 5 s period, shown as "5".
    tick = tickAfter(0.1);
    QCOMPARE(tick.change, Change::NextNote);
    QVERIFY(tick.spelling != 0);
    QCOMPARE(tick.spelling, session_->noteDraw().CurrentNote());
    QCOMPARE(tick.countdown.value_or(QString()), QStringLiteral("5"));
    QVERIFY(!session_->nameRevealed());
    // Nothing was pressed, so revealing a name by timeout leaves its score at 0.
    QCOMPARE(session_->noteTable()[0].Score, 0);
}

void TestTrainingSession::revealCountsFromTheDeadline()
{
    QVERIFY(start());
    QCOMPARE(tickAfter(5.09).change, Change::RevealName); // a late tick
    // The reveal ends two seconds after the 5 s deadline, not after the late tick at 5.09 s, which
    // would end it at 7.09 s.
    QCOMPARE(tickAfter(1.92).change, Change::NextNote);   // 7.01 s: two seconds after the deadline
}

void TestTrainingSession::deadlineFollowsTheWallClock()
{
    QVERIFY(start());
    // The deadline stays fixed in clock time: after going back 60 s it lies 60 + 5 = 65 s ahead.
    QCOMPARE(tickAfter(-60).countdown.value_or(QString()), QStringLiteral("65")); // clock set back
    // 64.9 s later 0.1 s is still left; another 0.15 s passes the deadline.
    QCOMPARE(tickAfter(64.9).change, Change::None);
    QCOMPARE(tickAfter(0.15).change, Change::RevealName);
}

void TestTrainingSession::newRhythmTakesEffectAtTheNextNote()
{
    QVERIFY(start(5));
    // At 1 s the rhythm changes to 10; at 1.1 s, 3.9 s remain to the old 5 s deadline and read
    // "4".
    tickAfter(1, 5);
    QCOMPARE(tickAfter(0.1, 10).countdown.value_or(QString()), QStringLiteral("4")); // the deadline did not move
    QCOMPARE(tickAfter(3.95, 10).change, Change::RevealName); // at the old deadline
    // 7.05 s: the reveal ends at 7 s and the next period uses the new rhythm, ending at 17 s, so
    // 9.95 s remain and read "10".
    const TickAnswer next = tickAfter(2, 10);
    QCOMPARE(next.change, Change::NextNote);
    QCOMPARE(next.countdown.value_or(QString()), QStringLiteral("10"));
    // 16.95 s is just before the 17 s deadline; 17.1 s is past it.
    QCOMPARE(tickAfter(9.9, 10).change, Change::None);
    QCOMPARE(tickAfter(0.15, 10).change, Change::RevealName);
}

void TestTrainingSession::rightKeyInTime()
{
    QVERIFY(start());
    tickAfter(5.05); // reveal of the lowest Do
    *randoms_ = {0.5};
    // At 7.05 s the scripted 0.5 draws the note asked.
    const int asked = tickAfter(2).spelling;
    const NoteSpelling s = session_->noteTable()[size_t(asked)];

    // The right key in time reveals the name, plays the key's MIDI note, shows nothing else and
    // adds 20 to the score.
    const KeyAnswer answer = session_->pressKey(s.Key, clock_.days);
    QCOMPARE(answer.revealed.value_or(-1), asked);
    QCOMPARE(int(answer.sound.value_or(-1)), int(s.MidiNote));
    QVERIFY(!answer.shown);
    QVERIFY(session_->nameRevealed());
    QCOMPARE(session_->noteTable()[size_t(asked)].Score, 20);

    // At the deadline the next note comes straight away.
    *randoms_ = {0.1};
    // The next deadline is 12 s (7 + 5); since the name is already revealed, passing it draws the
    // next note at once instead of revealing again.
    QCOMPARE(tickAfter(4.9).change, Change::None);
    QCOMPARE(session_->noteDraw().CurrentNote(), asked);
    const TickAnswer next = tickAfter(0.15);
    QCOMPARE(next.change, Change::NextNote);
    QVERIFY(next.spelling != asked);
    QVERIFY(!session_->nameRevealed());
}

// Between Start and the first note drawn, the lowest Do is still the note asked.
void TestTrainingSession::rightKeyTwiceRewardsOnce()
{
    QVERIFY(start());
    // Key 0 plays MIDI note 36.
    const KeyAnswer first = session_->pressKey(0, clock_.days);
    QCOMPARE(first.revealed.value_or(-1), 0);
    QCOMPARE(int(first.sound.value_or(-1)), 36);
    // A second press of the same key after the reveal answers nothing, so the score stays at 20
    // and not 40.
    QVERIFY(answersNothing(session_->pressKey(0, clock_.days)));
    QCOMPARE(session_->noteTable()[0].Score, 20);
}

void TestTrainingSession::rightKeyDuringRevealBringsNothing()
{
    QVERIFY(start());
    QCOMPARE(tickAfter(5.05).change, Change::RevealName);
    // Once the name was revealed by timeout, the right key neither answers nor scores.
    QVERIFY(answersNothing(session_->pressKey(0, clock_.days)));
    QCOMPARE(session_->noteTable()[0].Score, 0);
}

void TestTrainingSession::enharmonicSpellingSharesItsKey()
{
    showSpelling(2); // "Réb" shares its key with "Do#"
    // Key 1 carries both Do# (spelling 1) and Réb (spelling 2); only the spelling asked is
    // credited.
    const KeyAnswer answer = session_->pressKey(1, clock_.days);
    QCOMPARE(answer.revealed.value_or(-1), 2);
    QCOMPARE(session_->noteTable()[2].Name, QStringLiteral("Réb"));
    QCOMPARE(session_->noteTable()[2].Score, 20);
    QCOMPARE(session_->noteTable()[1].Score, 0);
}

void TestTrainingSession::keysThatOnlyClearNames_data()
{
    QTest::addColumn<bool>("paused");
    QTest::addColumn<int>("key");
    // Key 2 is not the key of the lowest Do; key 24 is the first key labelled for the right hand
    // in discovery_data.
    QTest::newRow("training, wrong key") << false << 2;
    QTest::newRow("training, a key of the other hand") << false << 24;
    // While paused even the key of the note asked answers nothing.
    QTest::newRow("paused, the key of the note asked") << true << 0;
    QTest::newRow("paused, any key") << true << 30;
}

void TestTrainingSession::keysThatOnlyClearNames()
{
    QFETCH(bool, paused);
    QFETCH(int, key);
    QVERIFY(start()); // the lowest Do is asked
    if (paused)
        session_->pause(clock_.days);
    QVERIFY(answersNothing(session_->pressKey(key, clock_.days)));
    QVERIFY(!session_->nameRevealed());
    // No score moves in any of these cases.
    for (const NoteSpelling& s : session_->noteTable())
        QCOMPARE(s.Score, 0);
}

// Each row writes `before` as the score of spelling 0 and expects the reward of 20 to be added
// only when the sum stays below the limit of 14706: 14685 + 20 = 14705 passes, 14686 + 20 = 14706
// and 14700 + 20 = 14720 do not.
void TestTrainingSession::reward_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    QTest::newRow("rises to the top") << 14680 << 14700;
    QTest::newRow("last step below the limit") << 14685 << 14705;
    QTest::newRow("at the top stays") << 14700 << 14700;
    QTest::newRow("at limit - 20 stays") << 14686 << 14686;
}

void TestTrainingSession::reward()
{
    QFETCH(int, before);
    QFETCH(int, after);
    QVERIFY(writeBytes(scorePath(), scoreLines({before})));
    QVERIFY(start()); // reads the file again
    QCOMPARE(session_->noteDraw().ScoreLimit(), 14706);
    QCOMPARE(session_->noteTable()[0].Score, before);
    // Even when the score stays unchanged, the press still counts as a right answer and reveals
    // the name.
    QVERIFY(session_->pressKey(0, clock_.days).revealed);
    QCOMPARE(session_->noteTable()[0].Score, after);
}

// Without a Start the session stays in discovery: a key shows the spelling it carries and plays
// it. The rows follow MIDI note = 36 + key, e.g. key 23 gives 59 and key 24 gives 60.
void TestTrainingSession::discovery_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("label"); // 0 left, 1 right
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("spelling");
    QTest::addColumn<int>("midiNote");

    QTest::newRow("key 0, the note asked after a start") << 0 << 0 << QStringLiteral("Do") << 0 << 36;
    QTest::newRow("key 3 is Mib, not Ré#") << 3 << 0 << QStringLiteral("Mib") << 5 << 39;
    QTest::newRow("key 6 is Fa#, not Solb") << 6 << 0 << QStringLiteral("Fa#") << 8 << 42;
    QTest::newRow("key 23 on the left") << 23 << 0 << QStringLiteral("Si") << 33 << 59;
    QTest::newRow("key 24 on the right") << 24 << 1 << QStringLiteral("Do") << 34 << 60;
    QTest::newRow("key 46 Sib") << 46 << 1 << QStringLiteral("Sib") << 66 << 82;
}

void TestTrainingSession::discovery()
{
    QFETCH(int, key);
    QFETCH(int, label);
    QFETCH(QString, name);
    QFETCH(int, spelling);
    QFETCH(int, midiNote);

    const KeyAnswer answer = session_->pressKey(key, clock_.days);
    QCOMPARE(answer.shown.value_or(-1), spelling);
    QCOMPARE(answer.keyNameLabel, label);
    QCOMPARE(session_->noteTable()[size_t(spelling)].Name, name);
    QCOMPARE(int(answer.sound.value_or(-1)), midiNote);
    QVERIFY(!answer.revealed);
    QVERIFY(!session_->nameRevealed());
    // Discovery never changes a score.
    QCOMPARE(session_->noteTable()[size_t(spelling)].Score, 0);
}

void TestTrainingSession::keysOutsideTheKeyboardAnswerNothing()
{
    // -1 and kKeyCount lie just outside the keys 0 to kKeyCount - 1; both are ignored before and
    // after Start.
    QVERIFY(answersNothing(session_->pressKey(-1, clock_.days)));
    QVERIFY(answersNothing(session_->pressKey(kKeyCount, clock_.days)));
    QVERIFY(start());
    QVERIFY(answersNothing(session_->pressKey(kKeyCount, clock_.days)));
    QVERIFY(!session_->nameRevealed());
}

void TestTrainingSession::pauseThenStartKeepsTheNoteAndDropsUnsavedScores()
{
    QVERIFY(start());
    tickAfter(5.05);
    *randoms_ = {0.3};
    // At 7.05 s the scripted 0.3 draws `found`; its right key raises the score in memory only.
    const int found = tickAfter(2).spelling;
    QVERIFY(session_->pressKey(session_->noteTable()[size_t(found)].Key, clock_.days).revealed); // not saved
    QCOMPARE(session_->noteTable()[size_t(found)].Score, 20);
    *randoms_ = {0.7, 0.2};
    // 12.05 s passes the 12 s deadline; the name was already revealed, so the next note comes
    // straight away.
    const TickAnswer next = tickAfter(5.05);
    QCOMPARE(next.change, Change::NextNote);
    const int asked = next.spelling;

    // Pausing at 13.05 s leaves time on the deadline, which the long pause must not consume.
    tickAfter(1);
    session_->pause(clock_.days);
    QCOMPARE(session_->mode(), Mode::Paused);
    const TickAnswer paused = tickAfter(30); // a long pause: nothing moves, no countdown
    QCOMPARE(paused.change, Change::None);
    QVERIFY(!paused.countdown);

    // Start after Pause reads the scores from the file again, so the unsaved 20 is lost, but the
    // note asked is kept.
    QVERIFY(start());
    QCOMPARE(session_->mode(), Mode::Training);
    QCOMPARE(session_->noteTable()[size_t(found)].Score, 0); // read again from the file
    QCOMPARE(session_->noteDraw().CurrentNote(), asked);
    // The new period counts 5 s from the restart: 4.95 s later still none, 5.1 s later a reveal of
    // the same note.
    QCOMPARE(tickAfter(4.9).change, Change::None); // a full new period
    const TickAnswer reveal = tickAfter(0.15);
    QCOMPARE(reveal.change, Change::RevealName);
    QCOMPARE(reveal.spelling, asked);
}

void TestTrainingSession::stopHidesTheNameForTheNextSession()
{
    QVERIFY(start());
    tickAfter(5.05);
    QVERIFY(session_->nameRevealed());
    // Stop returns to discovery and hides the revealed name.
    session_->stop(clock_.days);
    QCOMPARE(session_->mode(), Mode::Discovery);
    QVERIFY(!session_->nameRevealed());
    // Even a whole day later a tick after Stop changes nothing.
    QCOMPARE(session_->tick(clock_.days + 1, 5).change, Change::None);

    // The next session's first deadline finds the name hidden and reveals it.
    QVERIFY(start());
    const TickAnswer first = tickAfter(5.05);
    QCOMPARE(first.change, Change::RevealName);
    QCOMPARE(first.spelling, 0);
}

// Each row runs a sequence of steps and expects Stop to offer the scores only for the first Stop
// after a Start; Pause does not cancel the offer.
void TestTrainingSession::stopOffersTheScoresOnce_data()
{
    QTest::addColumn<QString>("steps"); // S start, P pause, X stop
    QTest::addColumn<QString>("offers"); // per stop: 1 the scores are offered, 0 not
    QTest::newRow("stop without a start") << "X" << "0";
    QTest::newRow("start stop") << "SX" << "1";
    QTest::newRow("a second stop") << "SXX" << "10";
    QTest::newRow("start pause stop") << "SPX" << "1";
    QTest::newRow("start pause start stop") << "SPSX" << "1";
    QTest::newRow("twice through") << "SXSX" << "11";
}

void TestTrainingSession::stopOffersTheScoresOnce()
{
    QFETCH(QString, steps);
    QFETCH(QString, offers);
    QString actual;
    // Mirrors what askToSave must report after every step.
    bool started = false; // a Start since the last Stop
    for (const QChar step : steps) {
        if (step == u'S') {
            QVERIFY(start());
            started = true;
        } else if (step == u'P') {
            session_->pause(clock_.days);
        } else {
            // Stop returns whether the scores are offered.
            actual += session_->stop(clock_.days) ? u'1' : u'0';
            started = false;
        }
        QCOMPARE(session_->askToSave(), started);
    }
    QCOMPARE(actual, offers);
}

void TestTrainingSession::keepScoresWritesThem()
{
    // After init the file holds only zeros.
    QCOMPARE(readBytes(scorePath()), zeroFile());
    QVERIFY(start());
    QVERIFY(session_->pressKey(0, clock_.days).revealed);
    QVERIFY(session_->stop(clock_.days));
    QString error;
    QVERIFY2(session_->keepScores(&error), qPrintable(error));
    // The score of the lowest Do (20) is written first, followed by the 67 remaining spellings at
    // 0.
    QCOMPARE(readBytes(scorePath()), QByteArray("20\r\n") + QByteArray("0\r\n").repeated(67));
    // A successful keep clears the offer.
    QVERIFY(!session_->askToSave());
}

void TestTrainingSession::failedKeepOffersAgain()
{
    // Uses a folder of its own so it can be deleted while the session still points at it.
    auto folder = std::make_unique<QTemporaryDir>();
    const QString path = folder->path();
    // loadScores is not called here; start reads the scores from this folder.
    session_ = std::make_unique<TrainingSession>(ScoreFile(path), std::make_unique<testing::ScriptedRandom>(randoms_), QLocale::c());
    session_->buildTables(laidOutStaff(), laidOutKeyboard());
    QVERIFY(start());
    QVERIFY(session_->pressKey(0, clock_.days).revealed);
    QVERIFY(session_->stop(clock_.days));

    folder.reset(); // the folder is gone: the save cannot be written
    QString error;
    // The failure leaves an error naming the file and keeps the offer open.
    QVERIFY(!session_->keepScores(&error));
    QVERIFY2(error.contains(QStringLiteral("Vonel.ini")), qPrintable(error));
    QVERIFY(session_->askToSave());

    // With the folder back, a second Stop offers the same unsaved scores and keepScores writes
    // them.
    QVERIFY(QDir().mkpath(path));
    QVERIFY(session_->stop(clock_.days)); // closing the window offers them again
    QVERIFY(session_->keepScores(&error));
    QCOMPARE(readBytes(QDir(path).filePath(QStringLiteral("Vonel.ini"))),
             QByteArray("20\r\n") + QByteArray("0\r\n").repeated(67));
    // The QTemporaryDir was destroyed earlier, so the recreated folder must be removed here.
    QVERIFY(QDir(path).removeRecursively());
}

void TestTrainingSession::startFailsWhenTheScoresCannotBeRead()
{
    QVERIFY(QFile::remove(scorePath()));
    // A directory in the score file's place cannot be read or created as a file.
    QVERIFY(QDir(folder_.path()).mkdir(QStringLiteral("Vonel.ini"))); // neither readable nor creatable
    const double deadline = session_->nextChange();
    QString error;
    const bool started = session_->start(clock_.days, 5, &error);
    // The directory is removed before any check, because a failing QVERIFY returns at once and
    // would leave it in folder_ for later tests.
    QVERIFY(QDir(folder_.path()).rmdir(QStringLiteral("Vonel.ini")));
    QVERIFY(!started);
    QVERIFY2(error.contains(QStringLiteral("Vonel.ini")), qPrintable(error));
    // A failed Start changes nothing: still discovery, no offer, the same next change, and no tick
    // afterwards.
    QCOMPARE(session_->mode(), Mode::Discovery);
    QVERIFY(!session_->askToSave());
    QCOMPARE(session_->nextChange(), deadline);
    QCOMPARE(session_->tick(clock_.days + 10, 5).change, Change::None);
}

// French truncates the remaining seconds toward zero; English rounds half away from zero, e.g.
// 4.93 gives "4" and "5", 2.5 gives "3". For every locale in these rows the expected text is
// written with the digits 0 to 9 and an ASCII minus.
void TestTrainingSession::countdownText_data()
{
    QTest::addColumn<double>("seconds");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");

    QTest::newRow("French drops the fraction") << 4.93 << "fr_FR" << "4";
    QTest::newRow("English rounds") << 4.93 << "en_US" << "5";
    QTest::newRow("English half away from zero") << 2.5 << "en_US" << "3";
    QTest::newRow("English below half") << 2.49 << "en_US" << "2";
    QTest::newRow("French whole") << 5.0 << "fr_FR" << "5";
    QTest::newRow("German comma") << 0.99 << "de_DE" << "0";
    QTest::newRow("thirty seconds") << 29.96 << "en_US" << "30";
    QTest::newRow("a late tick") << -0.04 << "en_US" << "0";
    QTest::newRow("Swedish late tick, minus sign of its own") << -1.6 << "sv_SE" << "-1";
    QTest::newRow("Egyptian Arabic, Arabic-Indic digits") << 4.93 << "ar_EG" << "4";
    QTest::newRow("Persian, separator of its own") << 3.4 << "fa_IR" << "3";
    QTest::newRow("Bengali digits") << 7.0 << "bn_BD" << "7";

    // A tick on the deadline's millisecond leaves a remainder far below a second, of either
    // sign: it must read as 0, never as the digits of a number written with an exponent.
    struct Remainder {
        double seconds;
        const char* french;
        const char* english;
    };
    // Each remainder is tried under both locales; tiny values of either sign read "0", and 0.5 and
    // 29.99 show the difference between truncating and rounding.
    const Remainder remainders[] = {
        {1e-7, "0", "0"},   {-1e-7, "0", "0"},   {6.3e-7, "0", "0"}, {-6.3e-7, "0", "0"},
        {0.49, "0", "0"},   {0.5, "0", "1"},     {4.93, "4", "5"},   {29.99, "29", "30"},
        {6.28642737865448e-07, "0", "0"},
    };
    for (const Remainder& r : remainders) {
        // %g names the rows, e.g. "fr_FR 1e-07".
        QTest::addRow("fr_FR %g", r.seconds) << r.seconds << "fr_FR" << r.french;
        QTest::addRow("en_US %g", r.seconds) << r.seconds << "en_US" << r.english;
    }
}

void TestTrainingSession::countdownText()
{
    QFETCH(double, seconds);
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QCOMPARE(vonel::countdownText(seconds, QLocale(locale)), text);
}

void TestTrainingSession::countdownUnderTheUsersLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::newRow("French") << "fr_FR" << "4";
    QTest::newRow("English") << "en_GB" << "5";
}

void TestTrainingSession::countdownUnderTheUsersLocale()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);
    // The locale given to the session decides the countdown's rounding.
    newSession(QLocale(locale));
    QVERIFY(start());
    // 0.07 s after Start, 4.93 s remain: "4" in French, "5" in English; the tick and countdown()
    // must agree.
    QCOMPARE(tickAfter(0.07).countdown.value_or(QString()), text); // 4.93 seconds left
    QCOMPARE(session_->countdown(clock_.days), text);
}

// Ticks are aimed at 50 ms before each whole 100 ms left, e.g. 2953 ms left waits 103 ms to reach
// 2850; at 2880 ms the 30 ms wait to 2850 is skipped for 2750 (130 ms), while a 40 ms wait at 2890
// is kept.
void TestTrainingSession::ticksFallHalfAPeriodOffTheDeadline_data()
{
    QTest::addColumn<int>("msLeft"); // from now to the deadline
    QTest::addColumn<int>("wait");   // to the next tick

    QTest::newRow("deadline just set, 3 s ahead") << 3000 << 50;
    QTest::newRow("tick on time") << 2950 << 100;
    QTest::newRow("tick 3 ms early") << 2953 << 103;
    QTest::newRow("tick 3 ms late") << 2947 << 97;
    QTest::newRow("tick 45 ms late") << 2905 << 55;
    QTest::newRow("tick 60 ms late") << 2890 << 40;
    QTest::newRow("tick 70 ms late: the next one is skipped") << 2880 << 130;
    QTest::newRow("reveal just begun, 2 s from the deadline passed") << 1950 << 100;
    // After the deadline the same grid continues below zero: from -45 ms the next mark is -150 ms,
    // 105 ms away.
    QTest::newRow("tick on time, after the deadline") << -50 << 100;
    QTest::newRow("tick 5 ms early, after the deadline") << -45 << 105;
    QTest::newRow("clock set back a minute") << 62950 << 100;
    QTest::newRow("rhythm of 60 s just set") << 60000 << 50;
}

// Ticks every 100 ms, each 50 ms off the deadline and off every whole 100 ms before it, where
// the countdown's digits change.
void TestTrainingSession::ticksFallHalfAPeriodOffTheDeadline()
{
    QFETCH(int, msLeft);
    QFETCH(int, wait);
    const double now = 46'000.25; // a day of 2025, at 6 in the morning
    // The deadline is given in days, like the clock; msLeft is converted through seconds.
    QCOMPARE(msToNextTick(now, now + secondsAsDays(msLeft / 1000.0), 100), wait);
}

QTEST_GUILESS_MAIN(TestTrainingSession)
#include "test_training_session.moc"

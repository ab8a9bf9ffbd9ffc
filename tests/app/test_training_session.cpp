// Timed training: Start, Pause, Stop, the rhythm, the tick, the countdown, the question.

#include "support/fakes.h"

#include "trainer/countdown.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QtTest>

using namespace vonel;

namespace {

// The score file a first start writes: 68 lines of "0\r\n".
QByteArray zeroFile()
{
    return QByteArray("0\r\n").repeated(68);
}

} // namespace

// form_ is built in init and used through its own accessors, such as noteTable() and mode(), and
// through its controls reached directly.
class TestTrainingSession : public QObject {
    Q_OBJECT
private slots:
    // Removes the score file before the form is built, so each form writes the zero file and
    // starts from zero scores.
    void init();
    // The form is destroyed after each slot, before init replaces the fakes it was built from.
    void cleanup();
    void firstSessionAfterStart();
    void rightKeyInTime();
    void rightKeyDuringRevealBringsNothing();
    void pauseThenStartKeepsTheNoteAndDropsUnsavedScores();
    void newRhythmTakesEffectAtTheNextNote();
    void stopAnsweredYesWritesTheScores();
    void stopAnsweredNoLeavesTheFile();
    void stopAsksOnlyOnce();
    void ticksDuringTheQuestionDoNothing();
    void startFailsWhenTheScoresCannotBeRead();
    void buttonStates_data();
    void buttonStates();
    void countdownText_data();
    void countdownText();
    void countdownInTheRhythmBox_data();
    void countdownInTheRhythmBox();
    void wheelLeavesTheRhythm_data();
    void wheelLeavesTheRhythm();

private:
    void tickAfter(double seconds);
    QByteArray scoreFileBytes() const;
    int staffNote() const; // the spelling whose head is shown, or -1

    QTemporaryDir folder_;
    testing::Fakes fakes_;
    std::unique_ptr<Form1> form_;
};

void TestTrainingSession::init()
{
    QFile::remove(folder_.filePath(QStringLiteral("Vonel.ini")));
    fakes_ = testing::Fakes{};
    form_ = std::make_unique<Form1>(fakes_.services(folder_.path()));
}

void TestTrainingSession::cleanup()
{
    form_.reset();
}

// Moves the fake clock and then calls the timer slot by hand, so each tick lands at an exact time
// and no real timer runs.
void TestTrainingSession::tickAfter(double seconds)
{
    fakes_.clock->advanceSeconds(seconds);
    form_->Timer1_Timer();
}

QByteArray TestTrainingSession::scoreFileBytes() const
{
    QFile file(folder_.filePath(QStringLiteral("Vonel.ini")));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Bass spellings, those below kFirstTrebleSpelling, use head Image2[0] with Image2[1] hidden,
// treble ones the reverse; both accidental tops must equal the spelling's, and the first match
// wins.
int TestTrainingSession::staffNote() const
{
    // The top of a hidden head.
    const int hidden = 2415;
    const int down = int(twipsTop(form_->Image2[0]));
    const int up = int(twipsTop(form_->Image2[1]));
    const int flat = int(twipsTop(form_->Image3[0]));
    const int sharp = int(twipsTop(form_->Image3[1]));
    for (int i = 0; i < kSpellingCount; ++i) {
        const NoteSpelling& s = form_->noteTable()[size_t(i)];
        const bool bass = i < kFirstTrebleSpelling;
        if ((bass ? down : up) == s.HeadTop && (bass ? up : down) == hidden && flat == s.FlatTop && sharp == s.SharpTop)
            return i;
    }
    return -1;
}

void TestTrainingSession::firstSessionAfterStart()
{
    form_->Command1_Click();
    QCOMPARE(form_->mode(), Mode::Training);
    QVERIFY(form_->askToSave());

    // Five seconds with an empty staff and the countdown running.
    QStringList countdown;
    // 49 ticks of 0.1 s reach 4.9 s, just before the 5 s deadline; equal texts in a row are
    // merged, leaving one entry per digit.
    for (int i = 0; i < 49; ++i) {
        tickAfter(0.1);
        if (countdown.isEmpty() || countdown.last() != form_->Text1->text())
            countdown << form_->Text1->text();
        QCOMPARE(staffNote(), -1);
        QVERIFY(form_->Label6->isHidden());
    }
    QCOMPARE(countdown, (QStringList{"5", "4", "3", "2", "1", "0"}));

    // Then the name of the lowest Do for two seconds over the empty staff, in silence.
    const size_t messages = fakes_.midi->messages.size();
    // At 5.05 s the deadline has passed: the name shows, and the box counts the 2 s reveal.
    tickAfter(0.15);
    QVERIFY(!form_->Label6->isHidden());
    QCOMPARE(form_->Label6->text(), QStringLiteral("Do"));
    QCOMPARE(staffNote(), -1);
    QCOMPARE(form_->Text1->text(), QStringLiteral("2"));
    // At 6.9 s the reveal still shows; it ends 2 s after the 5 s deadline.
    tickAfter(1.85);
    QVERIFY(!form_->Label6->isHidden());

    // Then the first note, never the lowest Do.
    *fakes_.randoms = {0.0, 0.0, 0.6};
    // 7.0 s ends the reveal.
    tickAfter(0.1);
    QVERIFY(form_->Label6->isHidden());
    const int first = form_->noteDraw().CurrentNote();
    QVERIFY(first != 0);
    QCOMPARE(staffNote(), first);
    QCOMPARE(form_->Text1->text(), QStringLiteral("5"));
    // Nothing sounded during the countdown, the reveal or the new note.
    QCOMPARE(fakes_.midi->messages.size(), messages);
    // Unanswered, the lowest Do earned no score.
    QCOMPARE(form_->noteTable()[0].Score, 0);
}

void TestTrainingSession::rightKeyInTime()
{
    form_->Command1_Click();
    tickAfter(5.05); // reveal of the lowest Do
    *fakes_.randoms = {0.5};
    tickAfter(2);    // first note
    const int asked = form_->noteDraw().CurrentNote();
    const NoteSpelling& s = form_->noteTable()[size_t(asked)];

    const size_t before = fakes_.midi->messages.size();
    // 150 twips in from the key's left edge, at height 2300 for a black key and 3100 for a white
    // one, lands on that key.
    const float x = twipsLeft(form_->Shape1[s.Key]) + 150;
    form_->Image4_MouseDown(Qt::LeftButton, {}, x, isBlackKey(s.Key) ? 2300 : 3100);
    QVERIFY(!form_->Label6->isHidden());
    QCOMPARE(form_->Label6->text(), s.Name);
    // A right key sends three messages and raises the score to 20.
    QCOMPARE(fakes_.midi->messages.size(), before + 3);
    QCOMPARE(s.Score, 20);

    // At the deadline the next note comes straight away.
    *fakes_.randoms = {0.1};
    // At 11.95 s the asked note stays; at 12.1 s the deadline has passed and a new note shows with
    // the name hidden.
    tickAfter(4.9);
    QCOMPARE(form_->noteDraw().CurrentNote(), asked);
    tickAfter(0.15);
    QVERIFY(form_->Label6->isHidden());
    QVERIFY(form_->noteDraw().CurrentNote() != asked);
    QCOMPARE(staffNote(), form_->noteDraw().CurrentNote());
}

void TestTrainingSession::rightKeyDuringRevealBringsNothing()
{
    form_->Command1_Click();
    tickAfter(5.05); // the lowest Do's name is revealed
    const size_t before = fakes_.midi->messages.size();
    // Clicking the lowest Do during its reveal gives neither sound nor score.
    form_->Image4_MouseDown(Qt::LeftButton, {}, 100, 3000);
    QCOMPARE(fakes_.midi->messages.size(), before);
    QCOMPARE(form_->noteTable()[0].Score, 0);
}

void TestTrainingSession::pauseThenStartKeepsTheNoteAndDropsUnsavedScores()
{
    form_->Command1_Click();
    tickAfter(5.05);
    *fakes_.randoms = {0.3};
    tickAfter(2);
    const int asked = form_->noteDraw().CurrentNote();
    // The score is raised only in memory, so the check after Start can tell whether it was
    // reloaded.
    form_->noteTable()[size_t(asked)].Score = 40; // as if found twice, not saved

    tickAfter(1);
    form_->Command2_Click();
    QCOMPARE(form_->mode(), Mode::Paused);
    const QString countdown = form_->Text1->text();
    // 30 s of ticks while paused change neither the countdown nor the note.
    tickAfter(30); // a long pause: nothing moves
    QCOMPARE(form_->Text1->text(), countdown);
    QCOMPARE(staffNote(), asked);

    form_->Command1_Click();
    // Start reloads the scores from the file, dropping the 40.
    QCOMPARE(form_->noteTable()[size_t(asked)].Score, 0); // reloaded from the file
    QCOMPARE(staffNote(), asked);
    // 4.9 s after Start the name is still hidden, and at 5.05 s it shows: the period restarts in
    // full from Start.
    tickAfter(4.9); // a full new period
    QVERIFY(form_->Label6->isHidden());
    tickAfter(0.15);
    QVERIFY(!form_->Label6->isHidden());
    QCOMPARE(form_->Label6->text(), form_->noteTable()[size_t(asked)].Name);
}

void TestTrainingSession::newRhythmTakesEffectAtTheNextNote()
{
    form_->Command1_Click();
    tickAfter(1);
    // The box shows the new rhythm at once; the next tick, at 1.1 s, shows 4 again because the
    // deadline at 5 s did not move.
    form_->HScroll1->setValue(10);
    QCOMPARE(form_->Text1->text(), QStringLiteral("10"));
    tickAfter(0.1);
    QCOMPARE(form_->Text1->text(), QStringLiteral("4")); // the deadline did not move
    tickAfter(3.95);  // reveal at the old deadline
    QVERIFY(!form_->Label6->isHidden());
    // The note comes at 7.05 s with a ten-second period; at 16.95 s the name is still hidden, and
    // at 17.1 s it shows.
    tickAfter(2);     // next note, now ten seconds
    QVERIFY(form_->Label6->isHidden());
    QCOMPARE(form_->Text1->text(), QStringLiteral("10"));
    tickAfter(9.9);
    QVERIFY(form_->Label6->isHidden());
    tickAfter(0.15);
    QVERIFY(!form_->Label6->isHidden());
}

void TestTrainingSession::stopAnsweredYesWritesTheScores()
{
    QCOMPARE(scoreFileBytes(), zeroFile());
    form_->Command1_Click();
    // Before the first deadline the current note is the lowest Do, so this click scores it.
    form_->Image4_MouseDown(Qt::LeftButton, {}, 100, 3000); // the lowest Do, still on display
    // Queues the fake question's answer.
    fakes_.answers->append(true);
    form_->Command3_Click();
    QCOMPARE(*fakes_.questionsAsked, 1);
    QByteArray expected = zeroFile();
    // 20 is the score of spelling 0, written on the first line.
    expected.replace(0, 1, "20");
    QCOMPARE(scoreFileBytes(), expected);
    QCOMPARE(form_->mode(), Mode::Discovery);
    QVERIFY(!form_->askToSave());
}

void TestTrainingSession::stopAnsweredNoLeavesTheFile()
{
    QFile file(folder_.filePath(QStringLiteral("Vonel.ini")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // No must leave these irregular bytes exactly as written.
    file.write("140\r\n12.5\r\nabc\r\n");
    file.close();
    const QByteArray before = scoreFileBytes();
    form_->Command1_Click();
    form_->Image4_MouseDown(Qt::LeftButton, {}, 100, 3000);
    fakes_.answers->append(false);
    form_->Command3_Click();
    QCOMPARE(*fakes_.questionsAsked, 1);
    QCOMPARE(scoreFileBytes(), before);
}

void TestTrainingSession::stopAsksOnlyOnce()
{
    form_->Command1_Click();
    // Pause and then Stop still ask only once, and Stop disables its own button.
    form_->Command2_Click();
    form_->Command3_Click();
    QCOMPARE(*fakes_.questionsAsked, 1);
    QVERIFY(!form_->Command3->isEnabled());
    // Closing after Stop asks nothing more.
    form_->close();
    QCOMPARE(*fakes_.questionsAsked, 1);
}

void TestTrainingSession::ticksDuringTheQuestionDoNothing()
{
    Form1Services services = fakes_.services(folder_.path());
    // Set after construction; the callback captures it by reference.
    Form1* form = nullptr;
    QString countdownDuringQuestion;
    bool nameShownDuringQuestion = true;
    auto clock = fakes_.clock;
    services.askToKeepSession = [&] {
        // Ticks keep coming while the question is open.
        for (int i = 0; i < 30; ++i) {
            clock->advanceSeconds(0.5);
            form->Timer1_Timer();
        }
        countdownDuringQuestion = form->Text1->text();
        nameShownDuringQuestion = !form->Label6->isHidden();
        return false;
    };
    // Replaces the form built in init with one that uses this callback.
    form_ = std::make_unique<Form1>(std::move(services));
    form = form_.get();
    form_->Command1_Click();
    tickAfter(1);
    const QString countdown = form_->Text1->text();
    form_->Command3_Click();
    QCOMPARE(countdownDuringQuestion, countdown);
    QVERIFY(!nameShownDuringQuestion);
    // After No the staff is left empty.
    QCOMPARE(staffNote(), -1);
}

void TestTrainingSession::startFailsWhenTheScoresCannotBeRead()
{
    const QString path = folder_.filePath(QStringLiteral("Vonel.ini"));
    QVERIFY(QFile::remove(path));
    QVERIFY(QDir(folder_.path()).mkdir(QStringLiteral("Vonel.ini"))); // neither readable nor creatable
    form_->Command1_Click();
    // The directory is removed right after Start; the error has already been recorded.
    QVERIFY(QDir(folder_.path()).rmdir(QStringLiteral("Vonel.ini")));
    QCOMPARE(fakes_.errors->size(), 1);
    QVERIFY(fakes_.errors->first().contains(QStringLiteral("Vonel.ini")));
    QCOMPARE(form_->mode(), Mode::Discovery);
    QVERIFY(!form_->askToSave());
    // The buttons are back as in a window never started.
    QVERIFY(form_->Command1->isEnabled());
    QVERIFY(!form_->Command2->isEnabled());
}

void TestTrainingSession::buttonStates_data()
{
    QTest::addColumn<QString>("clicks"); // S start, P pause, X stop
    QTest::addColumn<QString>("enabled"); // Départ, Pause, Arrêt, Aide: 1 enabled, 0 disabled
    // The mode as an int: 0 Discovery, 1 Paused, 2 Training, as the mode checks in the slots show.
    QTest::addColumn<int>("mode");

    QTest::newRow("opened") << "" << "1001" << 0;
    QTest::newRow("start") << "S" << "0110" << 2;
    QTest::newRow("start pause") << "SP" << "1010" << 1;
    QTest::newRow("start pause start") << "SPS" << "0110" << 2;
    QTest::newRow("start stop") << "SX" << "1001" << 0;
    QTest::newRow("start pause stop") << "SPX" << "1001" << 0;
    QTest::newRow("twice through") << "SXSP" << "1010" << 1;
}

void TestTrainingSession::buttonStates()
{
    QFETCH(QString, clicks);
    QFETCH(QString, enabled);
    QFETCH(int, mode);

    // Real mouse clicks need a shown window, and a disabled button ignores them, hence the check
    // before each click.
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    for (QChar c : clicks) {
        QPushButton* button = c == u'S' ? form_->Command1 : c == u'P' ? form_->Command2 : form_->Command3;
        QVERIFY(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // One digit per button, in the same order as the row's string.
    const QString actual = QString::number(form_->Command1->isEnabled()) + QString::number(form_->Command2->isEnabled()) +
                           QString::number(form_->Command3->isEnabled()) + QString::number(form_->Command4->isEnabled());
    QCOMPARE(actual, enabled);
    QCOMPARE(int(form_->mode()), mode);
}

void TestTrainingSession::countdownText_data()
{
    QTest::addColumn<double>("seconds");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");

    // French drops the fraction, while English rounds half away from zero.
    QTest::newRow("French drops the fraction") << 4.93 << "fr_FR" << "4";
    QTest::newRow("English rounds") << 4.93 << "en_US" << "5";
    QTest::newRow("English half away from zero") << 2.5 << "en_US" << "3";
    QTest::newRow("English below half") << 2.49 << "en_US" << "2";
    QTest::newRow("French whole") << 5.0 << "fr_FR" << "5";
    QTest::newRow("German comma") << 0.99 << "de_DE" << "0";
    QTest::newRow("thirty seconds") << 29.96 << "en_US" << "30";
    // Negative remainders come from ticks just after the deadline.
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
    const Remainder remainders[] = {
        {1e-7, "0", "0"},   {-1e-7, "0", "0"},   {6.3e-7, "0", "0"}, {-6.3e-7, "0", "0"},
        {0.49, "0", "0"},   {0.5, "0", "1"},     {4.93, "4", "5"},   {29.99, "29", "30"},
        {6.28642737865448e-07, "0", "0"},
    };
    // Each remainder gives one row per locale, named by the seconds printed with %g.
    for (const Remainder& r : remainders) {
        QTest::addRow("fr_FR %g", r.seconds) << r.seconds << "fr_FR" << r.french;
        QTest::addRow("en_US %g", r.seconds) << r.seconds << "en_US" << r.english;
    }
}

void TestTrainingSession::countdownText()
{
    QFETCH(double, seconds);
    QFETCH(QString, locale);
    QFETCH(QString, text);
    // CountdownText is called directly, without a form.
    QCOMPARE(CountdownText(seconds, QLocale(locale)), text);
}

void TestTrainingSession::countdownInTheRhythmBox_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::newRow("French") << "fr_FR" << "4";
    QTest::newRow("English") << "en_GB" << "5";
}

void TestTrainingSession::countdownInTheRhythmBox()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);
    form_.reset();
    // The form is rebuilt with the row's locale so the box uses it.
    form_ = std::make_unique<Form1>(fakes_.services(folder_.path(), QLocale(locale)));
    form_->Command1_Click();
    // 0.07 s after Start leaves 4.93 s of the 5 s period: "4" in French, "5" in English.
    tickAfter(0.07); // 4.93 seconds left
    QCOMPARE(form_->Text1->text(), text);
    form_->Command3_Click();
    QCOMPARE(form_->Text1->text(), text); // Stop leaves the last countdown
}

void TestTrainingSession::wheelLeavesTheRhythm_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QPoint>("angleDelta");
    QTest::newRow("scroll bar, one notch up") << "HScroll1" << QPoint(0, 120);
    QTest::newRow("scroll bar, one notch down") << "HScroll1" << QPoint(0, -120);
    QTest::newRow("scroll bar, sideways") << "HScroll1" << QPoint(-120, 0);
    QTest::newRow("text box, one notch up") << "Text1" << QPoint(0, 120);
    QTest::newRow("text box, one notch down") << "Text1" << QPoint(0, -120);
}

// Only the scroll bar's two arrows change the rhythm: forty wheel notches over the box
// change nothing.
void TestTrainingSession::wheelLeavesTheRhythm()
{
    QFETCH(QString, control);
    QFETCH(QPoint, angleDelta);
    QWidget* target = control == QLatin1String("Text1") ? static_cast<QWidget*>(form_->Text1)
                                                        : static_cast<QWidget*>(form_->HScroll1);
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    const int rhythm = form_->HScroll1->value();
    const QString text = form_->Text1->text();
    // The centre of the target, used for both the local and the global position.
    const QPointF inside = QPointF(target->width() / 2.0, target->height() / 2.0);
    for (int notch = 0; notch < 40; ++notch) {
        // Only an angle delta is given, with no pixel delta, and the event is sent straight to the
        // target.
        QWheelEvent wheel(inside, target->mapToGlobal(inside), QPoint(), angleDelta, Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &wheel);
    }
    QCOMPARE(form_->HScroll1->value(), rhythm);
    QCOMPARE(form_->Text1->text(), text);
}

QTEST_MAIN(TestTrainingSession)
#include "test_training_session.moc"

// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Timed training in the window: the buttons, the timer, the ticks shown on the staff and in
// the rhythm box, Stop's question. The session's own rules are tested without a window
// (tests/trainer).

#include "app/program.h"
#include "support/fakes.h"
#include "support/message_boxes.h"
#include "trainer/clock.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTranslator>
#include <QWheelEvent>
#include <QtTest>

#include <cmath>
#include <memory>
#include <random>

using namespace vonel;
using vonel::testing::controlsOf;

namespace {

QByteArray zeroFile()
{
    return QByteArray("0\r\n").repeated(68);
}

} // namespace

class TestTrainingWindow : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void ticksShowTheNameThenTheNote();
    void clickOnTheRightKeyAnswers();
    void rhythmBoxAndRhythmFollowTheScrollBar();
    void timerTicksByItselfWhileTraining();
    void stopAnsweredYesWritesTheScores();
    void stopAnsweredNoLeavesTheFile();
    void stopAsksOnlyOnce();
    void ticksDuringTheQuestionDoNothing();
    void startFailsWhenTheScoresCannotBeRead();
    void buttonStates_data();
    void buttonStates();
    void stopLeavesTheLastCountdown();
    void wheelLeavesTheRhythm_data();
    void wheelLeavesTheRhythm();
    void messagesSpeakFrenchInEveryLanguage_data();
    void messagesSpeakFrenchInEveryLanguage();
    void countdownKeepsTime();

private:
    void tickAfter(double seconds);
    QByteArray scoreFileBytes() const;
    int staffNote() const; // the spelling whose head is shown, or -1

    QTemporaryDir folder_;
    testing::Fakes fakes_;
    std::unique_ptr<Form1> form_;
    std::unique_ptr<testing::FormControls> ui_;
};

void TestTrainingWindow::init()
{
    QFile::remove(folder_.filePath(QStringLiteral("Vonel.ini")));
    fakes_ = testing::Fakes{};
    form_ = std::make_unique<Form1>(fakes_.services(folder_.path()));
    ui_ = std::make_unique<testing::FormControls>(*form_);
}

void TestTrainingWindow::cleanup()
{
    ui_.reset();
    form_.reset();
}

void TestTrainingWindow::tickAfter(double seconds)
{
    fakes_.clock->advanceSeconds(seconds);
    form_->Timer1_Timer();
}

QByteArray TestTrainingWindow::scoreFileBytes() const
{
    QFile file(folder_.filePath(QStringLiteral("Vonel.ini")));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int TestTrainingWindow::staffNote() const
{
    const int hidden = 2415;
    const int down = int(twipsTop(ui_->Image2[0]));
    const int up = int(twipsTop(ui_->Image2[1]));
    const int flat = int(twipsTop(ui_->Image3[0]));
    const int sharp = int(twipsTop(ui_->Image3[1]));
    for (int i = 0; i < kSpellingCount; ++i) {
        const NoteSpelling& s = form_->session().noteTable()[size_t(i)];
        const bool bass = i < kFirstTrebleSpelling;
        if ((bass ? down : up) == s.HeadTop && (bass ? up : down) == hidden && flat == s.FlatTop && sharp == s.SharpTop)
            return i;
    }
    return -1;
}

void TestTrainingWindow::ticksShowTheNameThenTheNote()
{
    form_->Command1_Click();
    tickAfter(4.9);
    QCOMPARE(ui_->Text1->text(), QStringLiteral("0"));
    QVERIFY(ui_->Label6->isHidden());

    // The name of the lowest Do over the empty staff, in silence.
    const size_t messages = fakes_.midi->messages.size();
    tickAfter(0.15);
    QVERIFY(!ui_->Label6->isHidden());
    QCOMPARE(ui_->Label6->text(), QStringLiteral("Do"));
    QCOMPARE(staffNote(), -1);
    QCOMPARE(ui_->Text1->text(), QStringLiteral("2"));

    // Then the first note on the staff, the name hidden.
    *fakes_.randoms = {0.0, 0.0, 0.6};
    tickAfter(2);
    QVERIFY(ui_->Label6->isHidden());
    const int first = form_->session().noteDraw().CurrentNote();
    QVERIFY(first != 0);
    QCOMPARE(staffNote(), first);
    QCOMPARE(ui_->Text1->text(), QStringLiteral("5"));
    QCOMPARE(fakes_.midi->messages.size(), messages);
}

void TestTrainingWindow::clickOnTheRightKeyAnswers()
{
    form_->Command1_Click();
    tickAfter(5.05); // reveal of the lowest Do
    *fakes_.randoms = {0.5};
    tickAfter(2);    // first note
    const int asked = form_->session().noteDraw().CurrentNote();
    const NoteSpelling& s = form_->session().noteTable()[size_t(asked)];

    const size_t before = fakes_.midi->messages.size();
    const float x = twipsLeft(ui_->Shape1[s.Key]) + 150;
    form_->Image4_MouseDown(Qt::LeftButton, {}, x, isBlackKey(s.Key) ? 2300 : 3100);
    QVERIFY(!ui_->Label6->isHidden());
    QCOMPARE(ui_->Label6->text(), s.Name);
    QCOMPARE(fakes_.midi->messages.size(), before + 3);
    QCOMPARE(s.Score, 20);

    // At the deadline the next note comes straight away.
    *fakes_.randoms = {0.1};
    tickAfter(5.05);
    QVERIFY(ui_->Label6->isHidden());
    QVERIFY(form_->session().noteDraw().CurrentNote() != asked);
    QCOMPARE(staffNote(), form_->session().noteDraw().CurrentNote());
}

void TestTrainingWindow::rhythmBoxAndRhythmFollowTheScrollBar()
{
    form_->Command1_Click();
    tickAfter(1);
    ui_->HScroll1->setValue(10);
    QCOMPARE(ui_->Text1->text(), QStringLiteral("10"));
    tickAfter(0.1);
    QCOMPARE(ui_->Text1->text(), QStringLiteral("4")); // the deadline did not move
    tickAfter(3.95);  // reveal at the old deadline
    QVERIFY(!ui_->Label6->isHidden());
    tickAfter(2);     // next note, now ten seconds
    QVERIFY(ui_->Label6->isHidden());
    QCOMPARE(ui_->Text1->text(), QStringLiteral("10"));
}

// The timer runs only while training runs: its ticks arrive by themselves after Start.
void TestTrainingWindow::timerTicksByItselfWhileTraining()
{
    QVERIFY(!ui_->Timer1->isActive());
    form_->Command1_Click();
    QVERIFY(ui_->Timer1->isActive());
    ui_->HScroll1->setValue(7);
    QCOMPARE(ui_->Text1->text(), QStringLiteral("7"));
    QTRY_COMPARE_WITH_TIMEOUT(ui_->Text1->text(), QStringLiteral("5"), 2000); // the countdown again
    form_->Command2_Click();
    QVERIFY(!ui_->Timer1->isActive());
}

void TestTrainingWindow::stopAnsweredYesWritesTheScores()
{
    QCOMPARE(scoreFileBytes(), zeroFile());
    form_->Command1_Click();
    form_->Image4_MouseDown(Qt::LeftButton, {}, 100, 3000); // the lowest Do, still on display
    fakes_.answers->append(true);
    form_->Command3_Click();
    QCOMPARE(*fakes_.questionsAsked, 1);
    QByteArray expected = zeroFile();
    expected.replace(0, 1, "20");
    QCOMPARE(scoreFileBytes(), expected);
    QCOMPARE(form_->session().mode(), Mode::Discovery);
    QVERIFY(!form_->session().askToSave());
}

void TestTrainingWindow::stopAnsweredNoLeavesTheFile()
{
    QFile file(folder_.filePath(QStringLiteral("Vonel.ini")));
    QVERIFY(file.open(QIODevice::WriteOnly));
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

void TestTrainingWindow::stopAsksOnlyOnce()
{
    form_->Command1_Click();
    form_->Command2_Click();
    form_->Command3_Click();
    QCOMPARE(*fakes_.questionsAsked, 1);
    QVERIFY(!ui_->Command3->isEnabled());
    form_->close();
    QCOMPARE(*fakes_.questionsAsked, 1);
}

void TestTrainingWindow::ticksDuringTheQuestionDoNothing()
{
    Form1Services services = fakes_.services(folder_.path());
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
        countdownDuringQuestion = controlsOf(*form).Text1->text();
        nameShownDuringQuestion = !controlsOf(*form).Label6->isHidden();
        return false;
    };
    ui_.reset();
    form_ = std::make_unique<Form1>(std::move(services));
    ui_ = std::make_unique<testing::FormControls>(*form_);
    form = form_.get();
    form_->Command1_Click();
    tickAfter(1);
    const QString countdown = ui_->Text1->text();
    form_->Command3_Click();
    QCOMPARE(countdownDuringQuestion, countdown);
    QVERIFY(!nameShownDuringQuestion);
    QCOMPARE(staffNote(), -1);
}

void TestTrainingWindow::startFailsWhenTheScoresCannotBeRead()
{
    const QString path = folder_.filePath(QStringLiteral("Vonel.ini"));
    QVERIFY(QFile::remove(path));
    QVERIFY(QDir(folder_.path()).mkdir(QStringLiteral("Vonel.ini"))); // neither readable nor creatable
    form_->Command1_Click();
    QVERIFY(QDir(folder_.path()).rmdir(QStringLiteral("Vonel.ini")));
    QCOMPARE(fakes_.errors->size(), 1);
    QVERIFY(fakes_.errors->first().contains(QStringLiteral("Vonel.ini")));
    QCOMPARE(form_->session().mode(), Mode::Discovery);
    QVERIFY(ui_->Command1->isEnabled());
    QVERIFY(!ui_->Command2->isEnabled());
    QVERIFY(!ui_->Timer1->isActive());
}

void TestTrainingWindow::buttonStates_data()
{
    QTest::addColumn<QString>("clicks"); // S start, P pause, X stop
    QTest::addColumn<QString>("enabled"); // Départ, Pause, Arrêt, Aide: 1 enabled, 0 disabled
    QTest::addColumn<int>("mode"); // the timer runs in Training only

    QTest::newRow("opened") << "" << "1001" << 0;
    QTest::newRow("start") << "S" << "0110" << 2;
    QTest::newRow("start pause") << "SP" << "1010" << 1;
    QTest::newRow("start pause start") << "SPS" << "0110" << 2;
    QTest::newRow("start stop") << "SX" << "1001" << 0;
    QTest::newRow("start pause stop") << "SPX" << "1001" << 0;
    QTest::newRow("twice through") << "SXSP" << "1010" << 1;
}

void TestTrainingWindow::buttonStates()
{
    QFETCH(QString, clicks);
    QFETCH(QString, enabled);
    QFETCH(int, mode);

    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    for (QChar c : clicks) {
        QPushButton* button = c == u'S' ? ui_->Command1 : c == u'P' ? ui_->Command2 : ui_->Command3;
        QVERIFY(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
    }
    const QString actual = QString::number(ui_->Command1->isEnabled()) + QString::number(ui_->Command2->isEnabled()) +
                           QString::number(ui_->Command3->isEnabled()) + QString::number(ui_->Command4->isEnabled());
    QCOMPARE(actual, enabled);
    QCOMPARE(int(form_->session().mode()), mode);
    QCOMPARE(ui_->Timer1->isActive(), mode == int(Mode::Training));
}

void TestTrainingWindow::stopLeavesTheLastCountdown()
{
    ui_.reset();
    form_ = std::make_unique<Form1>(fakes_.services(folder_.path(), QLocale(QStringLiteral("fr_FR"))));
    ui_ = std::make_unique<testing::FormControls>(*form_);
    form_->Command1_Click();
    tickAfter(0.07); // 4.93 seconds left, the fraction dropped under a decimal comma
    QCOMPARE(ui_->Text1->text(), QStringLiteral("4"));
    form_->Command3_Click();
    QCOMPARE(ui_->Text1->text(), QStringLiteral("4"));
}

void TestTrainingWindow::wheelLeavesTheRhythm_data()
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
void TestTrainingWindow::wheelLeavesTheRhythm()
{
    QFETCH(QString, control);
    QFETCH(QPoint, angleDelta);
    QWidget* target = control == QLatin1String("Text1") ? static_cast<QWidget*>(ui_->Text1)
                                                        : static_cast<QWidget*>(ui_->HScroll1);
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    const int rhythm = ui_->HScroll1->value();
    const QString text = ui_->Text1->text();
    const QPointF inside = QPointF(target->width() / 2.0, target->height() / 2.0);
    for (int notch = 0; notch < 40; ++notch) {
        QWheelEvent wheel(inside, target->mapToGlobal(inside), QPoint(), angleDelta, Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &wheel);
    }
    QCOMPARE(ui_->HScroll1->value(), rhythm);
    QCOMPARE(ui_->Text1->text(), text);
}

void TestTrainingWindow::messagesSpeakFrenchInEveryLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("C") << "C";
    QTest::newRow("American English") << "en_US";
    QTest::newRow("German") << "de_DE";
    QTest::newRow("French") << "fr_FR";
}

// Stop's question and the score file's warning answer "Oui", "Non" and "OK" whatever the
// user's language, with Qt's translations for it loaded as the program loads them.
void TestTrainingWindow::messagesSpeakFrenchInEveryLanguage()
{
    QFETCH(QString, language);

    const QLocale userLocale;
    QLocale::setDefault(QLocale(language));
    QTranslator qtTranslations; // taken out of the application when it goes
    prepareApplication(*qApp, qtTranslations);

    Form1Services services = fakes_.services(folder_.path());
    services.askToKeepSession = nullptr;
    services.reportScoreError = nullptr;
    Form1 form(std::move(services));
    const testing::FormControls ui(form);
    QStringList question;
    QStringList warning;
    testing::whenMessageBoxOpens([&](QMessageBox& box) {
        question = testing::buttonTexts(box);
        box.button(QMessageBox::No)->click();
    });
    form.Command1_Click();
    form.Command3_Click();
    QFile::remove(folder_.filePath(QStringLiteral("Vonel.ini")));
    QVERIFY(QDir(folder_.path()).mkdir(QStringLiteral("Vonel.ini"))); // Start cannot read it
    testing::whenMessageBoxOpens([&](QMessageBox& box) {
        warning = testing::buttonTexts(box);
        box.button(QMessageBox::Ok)->click();
    });
    form.Command1_Click();
    QVERIFY(QDir(folder_.path()).rmdir(QStringLiteral("Vonel.ini")));
    QLocale::setDefault(userLocale);

    QCOMPARE(question, (QStringList{"Non", "Oui"}));
    QCOMPARE(warning, QStringList{"OK"});
}

// On the real clock and the real timer at rhythm 3: each countdown digit shows for one
// second and each reveal for two. The clock is read up to 10 ms off, now early, now
// late, as a busy desktop reads it: a deadline met by a tick within those milliseconds
// would show a digit for 0.9 s or 1.1 s by chance. The first digit of a count and its "0"
// are cut by the deadline, which the countdown rounds to the nearest second.
void TestTrainingWindow::countdownKeepsTime()
{
    Form1Services services = fakes_.services(folder_.path(), QLocale::c());
    services.now = [jitter = std::make_shared<std::mt19937>(std::random_device{}())] {
        std::uniform_real_distribution<double> ms(-10, 10);
        return currentLocalDays() + secondsAsDays(ms(*jitter) / 1000);
    };
    Form1 form(std::move(services));
    const testing::FormControls ui(form);
    ui.HScroll1->setValue(3);
    QCOMPARE(ui.Text1->text(), QStringLiteral("3"));

    struct Change {
        qint64 ms;
        QString text;
    };
    std::vector<Change> changes;
    QElapsedTimer clock;
    connect(ui.Text1, &QLineEdit::textChanged, ui.Text1, [&](const QString& text) {
        changes.push_back({clock.elapsed(), text});
    });
    clock.start();
    form.Command1_Click();
    // Two notes' courses: 3 s of count, a 2 s reveal, the next note's 3 s, its reveal begun.
    QTRY_VERIFY_WITH_TIMEOUT(changes.size() >= 10, 15000);
    form.Command3_Click();

    QStringList texts;
    for (const Change& change : changes)
        texts << change.text;
    QCOMPARE(texts.first(10), (QStringList{"2", "1", "0", "2", "1", "0", "3", "2", "1", "0"}));
    const auto lasted = [&](size_t i) { return (changes[i + 1].ms - changes[i].ms) / 1000.0; };

    // Whole digits: "2" and "1" of each count, "1" of the reveal.
    std::vector<double> seconds;
    for (size_t i : {0, 1, 4, 7, 8})
        seconds.push_back(lasted(i));
    double sum = 0;
    for (const double s : seconds) {
        QVERIFY2(s >= 0.94 && s <= 1.06, qPrintable(QStringLiteral("a digit lasted %1 s").arg(s)));
        sum += s;
    }
    const double mean = sum / double(seconds.size());
    QVERIFY2(std::abs(mean - 1.0) <= 0.02, qPrintable(QStringLiteral("digits lasted %1 s on average").arg(mean)));

    // The reveal: from the name shown (the count at "2") to the next note (the count at "3").
    const double reveal = (changes[6].ms - changes[3].ms) / 1000.0;
    QVERIFY2(reveal >= 2.0 - 0.02 && reveal <= 2.1, qPrintable(QStringLiteral("the reveal lasted %1 s").arg(reveal)));
    // The first count: Start to its deadline, met by the tick that shows the name.
    const double count = changes[3].ms / 1000.0;
    QVERIFY2(count >= 3.0 && count <= 3.1, qPrintable(QStringLiteral("the count lasted %1 s").arg(count)));
}

QTEST_MAIN(TestTrainingWindow)
#include "test_training_window.moc"

// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A MIDI keyboard's keys act as presses on the drawn keys, in every mode, through the
// window's MIDI input; each window is checked against a twin pressed with the mouse.

#include "support/fakes.h"
#include "support/message_boxes.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

#include <thread>

using namespace vonel;

Q_DECLARE_METATYPE(Mode)

namespace {

using Message = std::vector<uint8_t>;

Message noteOn(int note, int velocity = 100, int channel = 0)
{
    return {uint8_t(0x90 | channel), uint8_t(note), uint8_t(velocity)};
}

QByteArray asBytes(const Message& m) { return QByteArray(reinterpret_cast<const char*>(m.data()), qsizetype(m.size())); }
Message asMessage(const QByteArray& b) { return Message(b.begin(), b.end()); }

// What a key press can change in a window.
struct Seen {
    QString leftName, rightName, trainingName;
    bool trainingNameShown = false;
    std::array<int, 4> staff{}; // tops of both note heads and both accidentals
    std::vector<uint32_t> sound;
    std::vector<int32_t> scores;

    bool operator==(const Seen&) const = default;
};

// A window with its fakes, in a score folder of its own.
struct Window {
    QTemporaryDir folder;
    testing::Fakes fakes;
    std::unique_ptr<Form1> form;
    std::unique_ptr<testing::FormControls> ui; // its controls, found by their names

    enum class Dialogs { Fake, Real };

    explicit Window(Dialogs dialogs = Dialogs::Fake)
    {
        Form1Services services = fakes.services(folder.path());
        if (dialogs == Dialogs::Real) { // Stop's question and the warnings open their boxes
            services.askToKeepSession = nullptr;
            services.reportScoreError = nullptr;
        }
        form = std::make_unique<Form1>(std::move(services));
        ui = std::make_unique<testing::FormControls>(*form);
    }

    void tickAfter(double seconds)
    {
        fakes.clock->advanceSeconds(seconds);
        form->Timer1_Timer();
    }

    // Puts the window in `mode` the way a user does, a key's name still on the piano:
    // discovery with a note shown, a training with its first note on display, or that
    // training paused.
    void enter(Mode mode)
    {
        click(26);
        if (mode == Mode::Discovery)
            return;
        form->Command1_Click();
        tickAfter(5.05); // the lowest Do's name
        *fakes.randoms = {0.5};
        tickAfter(2);    // the first note
        if (mode == Mode::Paused)
            form->Command2_Click();
    }

    // A mouse press in the middle of the key.
    void click(int key)
    {
        const QWidget* shape = ui->Shape1[size_t(key)];
        const float x = float(twipsLeft(shape) + twipsWidth(shape) / 2);
        form->Image4_MouseDown(Qt::LeftButton, {}, x, isBlackKey(key) ? 2300 : 3100);
    }

    // Plays the message and lets the window's queue run; the key it pressed, or -1.
    int32_t play(const Message& message)
    {
        const int32_t key = fakes.keyboard->play(message);
        QCoreApplication::processEvents();
        return key;
    }

    int askedKey() const { return form->session().noteTable()[size_t(form->session().noteDraw().CurrentNote())].Key; }

    Seen seen() const
    {
        Seen s;
        s.leftName = ui->Label5[0]->text();
        s.rightName = ui->Label5[1]->text();
        s.trainingName = ui->Label6->text();
        s.trainingNameShown = !ui->Label6->isHidden();
        s.staff = {int(twipsTop(ui->Image2[0])), int(twipsTop(ui->Image2[1])), int(twipsTop(ui->Image3[0])),
                   int(twipsTop(ui->Image3[1]))};
        s.sound = fakes.midi->messages;
        for (const NoteSpelling& n : form->session().noteTable())
            s.scores.push_back(n.Score);
        return s;
    }
};

bool isNoteOn(uint32_t m) { return (m & 0xF0u) == 0x90u && (m >> 16) != 0; }

std::vector<int> notesPlayed(const std::vector<uint32_t>& messages, size_t from)
{
    std::vector<int> notes;
    for (size_t i = from; i < messages.size(); ++i)
        if (isNoteOn(messages[i]))
            notes.push_back(int((messages[i] >> 8) & 0x7Fu));
    return notes;
}

} // namespace

class TestMidiKeyboard : public QObject {
    Q_OBJECT
private slots:
    void actsAsTheMousePressInEveryMode_data();
    void actsAsTheMousePressInEveryMode();
    void rightKeyInTrainingRevealsAndRewards();
    void wrongKeyInTrainingAnswersNothing();
    void rightKeyAfterTheRevealBringsNothing();
    void chordCountsAsItsNotesInArrivalOrder();
    void keysFromAnotherThreadArePressedOnTheWindowsThread();
    void inputStartsWithTheWindowAndStopsAtUnload();
    void noKeyIsPressedAfterUnload();
    void notesAreDroppedWhileAMessageIsOpen_data();
    void notesAreDroppedWhileAMessageIsOpen();
    void notesAreDroppedWhileTheHelpIsShown();
};

void TestMidiKeyboard::actsAsTheMousePressInEveryMode_data()
{
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<int>("key"); // pressed on the twin with the mouse; -1: none

    const struct {
        const char* name;
        Message message;
        int key;
    } messages[] = {
        {"Do 60", noteOn(60), 24},
        {"lowest key", noteOn(36, 1), 0},
        {"highest key, channel 16", noteOn(83, 127, 15), 47},
        {"black key", noteOn(66, 64, 3), 30},
        {"velocity 0", noteOn(60, 0), -1},
        {"below the range", noteOn(35), -1},
        {"above the range", noteOn(84), -1},
        {"Note Off", {0x80, 60, 64}, -1},
        {"sustain pedal", {0xB0, 64, 127}, -1},
        {"pitch bend", {0xE0, 0, 0x50}, -1},
        {"aftertouch", {0xA0, 60, 30}, -1},
        {"channel pressure", {0xD0, 30}, -1},
        {"system exclusive", {0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7}, -1},
        {"clock", {0xF8}, -1},
        {"active sensing", {0xFE}, -1},
    };
    const struct {
        const char* name;
        Mode mode;
    } modes[] = {{"discovery", Mode::Discovery}, {"training", Mode::Training}, {"paused", Mode::Paused}};
    for (const auto& m : modes)
        for (const auto& msg : messages)
            QTest::addRow("%s, %s", m.name, msg.name) << m.mode << asBytes(msg.message) << msg.key;
}

void TestMidiKeyboard::actsAsTheMousePressInEveryMode()
{
    QFETCH(Mode, mode);
    QFETCH(QByteArray, message);
    QFETCH(int, key);

    Window played;
    Window clicked;
    played.enter(mode);
    clicked.enter(mode);
    QCOMPARE(played.form->session().mode(), mode);
    const Seen before = played.seen();
    QCOMPARE(before, clicked.seen());

    QCOMPARE(played.play(asMessage(message)), key);
    if (key >= 0)
        clicked.click(key);
    QCOMPARE(played.seen(), clicked.seen());
    if (key < 0)
        QCOMPARE(played.seen(), before);
    else
        QCOMPARE_NE(played.ui->Label5[1]->text(), before.rightName); // any press clears the names
}

void TestMidiKeyboard::rightKeyInTrainingRevealsAndRewards()
{
    Window w;
    w.enter(Mode::Training);
    const NoteSpelling asked = w.form->session().noteTable()[size_t(w.form->session().noteDraw().CurrentNote())];
    QVERIFY(w.ui->Label6->isHidden());
    const size_t sent = w.fakes.midi->messages.size();

    QCOMPARE(w.play(noteOn(asked.Key + 36, 90, 2)), asked.Key);
    QVERIFY(!w.ui->Label6->isHidden());
    QCOMPARE(w.ui->Label6->text(), asked.Name);
    QCOMPARE(notesPlayed(w.fakes.midi->messages, sent), std::vector<int>{asked.MidiNote});

    w.fakes.answers->append(true);
    w.form->Command3_Click();
    QFile file(w.folder.filePath(QStringLiteral("Vonel.ini")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    QCOMPARE(lines.value(w.form->session().noteDraw().CurrentNote()).trimmed(), QByteArray("20"));
}

void TestMidiKeyboard::wrongKeyInTrainingAnswersNothing()
{
    Window w;
    w.enter(Mode::Training);
    const Seen before = w.seen();
    const int wrong = (w.askedKey() + 1) % kKeyCount;
    QCOMPARE(w.play(noteOn(wrong + 36)), wrong);
    const Seen after = w.seen();
    QVERIFY(!after.trainingNameShown);
    QCOMPARE(after.sound, before.sound);
    QCOMPARE(after.scores, before.scores);
    QCOMPARE(after.staff, before.staff);
}

void TestMidiKeyboard::rightKeyAfterTheRevealBringsNothing()
{
    Window w;
    w.enter(Mode::Training);
    const int asked = w.askedKey();
    w.tickAfter(5.05); // the rhythm's five seconds are over: the name is revealed
    QVERIFY(!w.ui->Label6->isHidden());
    const Seen revealed = w.seen();
    QCOMPARE(w.play(noteOn(asked + 36)), asked);
    const Seen after = w.seen();
    QCOMPARE(after.sound, revealed.sound);
    QCOMPARE(after.scores, revealed.scores);
    QCOMPARE(after.trainingName, revealed.trainingName);
}

void TestMidiKeyboard::chordCountsAsItsNotesInArrivalOrder()
{
    Window played;
    Window clicked;
    const size_t sent = played.fakes.midi->messages.size();
    // All three arrive before the window's thread handles any of them.
    QCOMPARE(played.fakes.keyboard->play(noteOn(64)), 28);
    QCOMPARE(played.fakes.keyboard->play(noteOn(60)), 24);
    QCOMPARE(played.fakes.keyboard->play(noteOn(67)), 31);
    QCoreApplication::processEvents();
    for (int key : {28, 24, 31})
        clicked.click(key);
    QCOMPARE(played.seen(), clicked.seen());
    QCOMPARE(notesPlayed(played.fakes.midi->messages, sent), (std::vector<int>{64, 60, 67}));
    QCOMPARE(played.ui->Label5[1]->text(), QStringLiteral("Sol"));
}

void TestMidiKeyboard::keysFromAnotherThreadArePressedOnTheWindowsThread()
{
    Window w;
    const Seen before = w.seen();
    std::thread keyboardThread([&w] {
        w.fakes.keyboard->play(noteOn(60));
        w.fakes.keyboard->play({0x80, 60, 0});
        w.fakes.keyboard->play(noteOn(64));
    });
    keyboardThread.join();
    QCOMPARE(w.seen(), before); // nothing done outside the window's thread
    QTRY_COMPARE(w.ui->Label5[1]->text(), QStringLiteral("Mi"));
    QCOMPARE(notesPlayed(w.fakes.midi->messages, before.sound.size()), (std::vector<int>{60, 64}));
}

void TestMidiKeyboard::inputStartsWithTheWindowAndStopsAtUnload()
{
    Window w;
    QCOMPARE(w.fakes.keyboard->starts, 1);
    QCOMPARE(w.fakes.keyboard->stops, 0);
    w.form->Form_Unload();
    QCOMPARE(w.fakes.keyboard->stops, 1);
    QCOMPARE(w.fakes.keyboard->starts, 1);
}

void TestMidiKeyboard::noKeyIsPressedAfterUnload()
{
    Window w;
    QCOMPARE(w.fakes.keyboard->play(noteOn(60)), 24); // queued before the close
    w.form->Form_Unload();
    const Seen closed = w.seen();
    QCoreApplication::processEvents();
    QCOMPARE(w.seen(), closed);
    QCOMPARE(w.play(noteOn(62)), -1);
    QCOMPARE(w.seen(), closed);
}

void TestMidiKeyboard::notesAreDroppedWhileAMessageIsOpen_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("buttons");
    QTest::newRow("Stop's question") << "question" << QStringList{"Non", "Oui"};
    QTest::newRow("the scores cannot be read at Start") << "warning" << QStringList{"OK"};
}

// A modal message means nothing behind it reacts: a note played meanwhile is dropped, not
// played once the message is answered. The message's buttons speak French.
void TestMidiKeyboard::notesAreDroppedWhileAMessageIsOpen()
{
    QFETCH(QString, message);
    QFETCH(QStringList, buttons);

    Window w(Window::Dialogs::Real);
    if (message == QLatin1String("question")) {
        w.enter(Mode::Training);
    } else {
        w.click(26); // a note on the staff, its name on the piano
        const QString scores = w.folder.filePath(QStringLiteral("Vonel.ini"));
        QVERIFY(QFile::remove(scores));
        QVERIFY(QDir().mkdir(scores)); // Start cannot read it
    }

    bool opened = false;
    Seen behind;
    testing::whenMessageBoxOpens([&](QMessageBox& box) {
        opened = true;
        QCOMPARE(testing::buttonTexts(box), buttons);
        behind = w.seen();
        QCOMPARE(w.play(noteOn(60)), 24);
        QCOMPARE(w.play(noteOn(64)), 28);
        QCOMPARE(w.seen(), behind);
        QVERIFY(box.isVisible());
        box.button(box.buttons().size() > 1 ? QMessageBox::No : QMessageBox::Ok)->click();
    });
    if (message == QLatin1String("question"))
        w.form->Command3_Click();
    else
        w.form->Command1_Click();
    QVERIFY(opened);
    QCoreApplication::processEvents();
    QCOMPARE(w.seen(), behind); // nothing kept for later

    QCOMPARE(w.play(noteOn(60)), 24); // the message answered, notes are heard again
    QCOMPARE(w.ui->Label5[1]->text(), QStringLiteral("Do"));
}

// The help covers the piano: the keyboard cannot reach it either, and closing the help
// leaves the window as it was.
void TestMidiKeyboard::notesAreDroppedWhileTheHelpIsShown()
{
    Window w;
    w.enter(Mode::Discovery);
    const Seen before = w.seen();
    w.form->Command4_Click();
    QCOMPARE(w.play(noteOn(60)), 24);
    QCOMPARE(w.play(noteOn(41)), 5);
    QCOMPARE(w.seen(), before);
    w.form->Command5_Click();
    QCoreApplication::processEvents();
    QCOMPARE(w.seen(), before);

    QCOMPARE(w.play(noteOn(60)), 24);
    QCOMPARE(w.ui->Label5[1]->text(), QStringLiteral("Do"));
}

QTEST_MAIN(TestMidiKeyboard)
#include "test_midi_keyboard.moc"

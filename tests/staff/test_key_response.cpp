// A key pressed with the mouse, in discovery, training and pause.

#include "support/fakes.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

using namespace vonel;

namespace {

// Channels count from 0. A note-off carries velocity 0 and a note-on carries velocity 127, so
// noteOn(1, 60) is 0x7F3C91.
uint32_t noteOff(int channel, int note) { return uint32_t(note) << 8 | (0x80u + uint32_t(channel)); }
uint32_t noteOn(int channel, int note) { return 0x7F0000u | uint32_t(note) << 8 | (0x90u + uint32_t(channel)); }

// The centre of a key in the piano panel's twips: upper row for black keys, lower for white.
QPointF keyCentre(const Form1& form, int key)
{
    // The point is measured from the key shape's left edge. Black keys are pressed at 150 twips in
    // and on the upper row, white keys at 200 twips in and on the lower row.
    const QWidget* shape = form.Shape1[key];
    const float x = twipsLeft(shape) + (isBlackKey(key) ? 150 : 200);
    const float y = isBlackKey(key) ? 2300 : 3100;
    return {x, y};
}

} // namespace

class TestKeyResponse : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void discovery_data();
    void discovery();
    void discoverySameKeyTwiceRestartsTheNote();
    void pausedOnlyClearsNames();
    void trainingRightKey();
    void trainingEnharmonicKey();
    void trainingRightKeyTwiceRewardsOnce();
    void trainingAfterRevealDoesNothing();
    void trainingWrongKey();
    void reward_data();
    void reward();
    void everyButtonCountsAlike();
    void clicksReachOnlyTheKeyboard_data();
    void clicksReachOnlyTheKeyboard();

private:
    void press(int key);
    void pressAt(float x, float y, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = {});
    void drawSpelling(int spelling);
    std::vector<uint32_t> newMessages();

    // One folder serves every test function of this object, which is why cleanup removes the
    // settings file left in it.
    QTemporaryDir folder_;
    testing::Fakes fakes_;
    std::unique_ptr<Form1> form_;
    // How many of the fake output's messages newMessages has already handed out.
    size_t seen_ = 0;
};

// Each test gets fresh fakes and a fresh form. Setting seen_ after construction skips whatever the
// form sent while it was being built.
void TestKeyResponse::init()
{
    fakes_ = testing::Fakes{};
    form_ = std::make_unique<Form1>(fakes_.services(folder_.path()));
    seen_ = fakes_.midi->messages.size();
}

void TestKeyResponse::cleanup()
{
    // The form is destroyed before its settings file is deleted.
    form_.reset();
    QFile::remove(folder_.filePath(QStringLiteral("Vonel.ini")));
}

void TestKeyResponse::press(int key)
{
    const QPointF at = keyCentre(*form_, key);
    pressAt(float(at.x()), float(at.y()));
}

void TestKeyResponse::pressAt(float x, float y, Qt::MouseButton button, Qt::KeyboardModifiers mods)
{
    // This calls the mouse handler directly with twips, bypassing event delivery and pixel
    // geometry. Real clicks are covered only by clicksReachOnlyTheKeyboard.
    form_->Image4_MouseDown(button, mods, x, y);
}

std::vector<uint32_t> TestKeyResponse::newMessages()
{
    // Returns only the messages sent since the previous call, then moves the mark forward.
    std::vector<uint32_t> fresh(fakes_.midi->messages.begin() + long(seen_), fakes_.midi->messages.end());
    seen_ = fakes_.midi->messages.size();
    return fresh;
}

// Puts a spelling on display as the training draw would, with all scores 0 (140 entries).
void TestKeyResponse::drawSpelling(int spelling)
{
    // This aims the scripted random value at the middle of the matching entry's slot: (entry +
    // 0.5) / 140, so entry 2 gives 2.5 / 140. If no entry matches, the random values are left
    // unchanged and the comparison below fails.
    const NoteDraw& draw = form_->noteDraw();
    QCOMPARE(draw.DrawTotal(), 140);
    for (int entry = 0; entry < draw.DrawTotal(); ++entry) {
        if (draw.Entry(entry) == spelling) {
            *fakes_.randoms = {(entry + 0.5) / draw.DrawTotal()};
            break;
        }
    }
    testing::ScriptedRandom random(fakes_.randoms);
    QCOMPARE(form_->noteDraw().DrawNote(form_->noteTable(), random), spelling);
}

// The MIDI note is the key index plus 36, so key 3 is 39 and key 24 is 60. The name goes in the
// left label below key 24 and in the right label from key 24 up. A black key shows a single
// spelling.
void TestKeyResponse::discovery_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::addColumn<int>("spelling");
    QTest::addColumn<int>("midiNote");

    QTest::newRow("key 3 is Mib, not Ré#") << 3 << QStringLiteral("Mib") << QString() << 5 << 39;
    QTest::newRow("key 6 is Fa#, not Solb") << 6 << QStringLiteral("Fa#") << QString() << 8 << 42;
    QTest::newRow("key 23 on the left") << 23 << QStringLiteral("Si") << QString() << 33 << 59;
    QTest::newRow("key 24 on the right") << 24 << QString() << QStringLiteral("Do") << 34 << 60;
    QTest::newRow("key 46 Sib") << 46 << QString() << QStringLiteral("Sib") << 66 << 82;
}

void TestKeyResponse::discovery()
{
    QFETCH(int, key);
    QFETCH(QString, left);
    QFETCH(QString, right);
    QFETCH(int, spelling);
    QFETCH(int, midiNote);

    form_->Label5[0]->setText(QStringLiteral("old"));
    form_->Label5[1]->setText(QStringLiteral("old"));
    press(key);
    QCOMPARE(form_->Label5[0]->text(), left);
    QCOMPARE(form_->Label5[1]->text(), right);

    const NoteSpelling& s = form_->noteTable()[size_t(spelling)];
    // Spelling 34, key 24's Do, is the first one shown with the second head image, matching the
    // switch from the left label to the right.
    QWidget* head = spelling < 34 ? form_->Image2[0] : form_->Image2[1];
    QCOMPARE(int(twipsTop(head)), s.HeadTop);
    QCOMPARE(int(twipsTop(form_->Image3[0])), s.FlatTop);
    QCOMPARE(int(twipsTop(form_->Image3[1])), s.SharpTop);

    // The channel split at 60 is the same one the MIDI voice test checks.
    const int channel = midiNote >= 60 ? 1 : 0;
    // On a fresh form both remembered notes are 0, so the two note-offs name key 0.
    QCOMPARE(newMessages(), (std::vector<uint32_t>{noteOff(0, 0), noteOff(1, 0), noteOn(channel, midiNote)}));
    QVERIFY(form_->Label6->isHidden());
}

void TestKeyResponse::discoverySameKeyTwiceRestartsTheNote()
{
    press(24);
    newMessages();
    press(24);
    QCOMPARE(form_->Label5[1]->text(), QStringLiteral("Do"));
    // The first press left 60 as channel 2's last note, so it is silenced before it restarts.
    // Channel 1 still sends key 0.
    QCOMPARE(newMessages(), (std::vector<uint32_t>{noteOff(0, 0), noteOff(1, 60), noteOn(1, 60)}));
}

void TestKeyResponse::pausedOnlyClearsNames()
{
    // Pressing key 10 first moves the flat image, so the paused press can be seen leaving it in
    // place.
    press(10);
    newMessages();
    const int flatTop = int(twipsTop(form_->Image3[0]));
    form_->setModeForTest(Mode::Paused);
    press(30);
    QCOMPARE(form_->Label5[0]->text(), QString());
    QCOMPARE(form_->Label5[1]->text(), QString());
    QCOMPARE(int(twipsTop(form_->Image3[0])), flatTop);
    QVERIFY(newMessages().empty());
    QVERIFY(form_->Label6->isHidden());
}

// Pressing the drawn key clears the name label, shows the spelling's name in Label6, sounds the
// note and raises that spelling's score from 0 to 20.
void TestKeyResponse::trainingRightKey()
{
    // After a program start the spelling on display is the lowest Do.
    form_->Label5[0]->setText(QStringLiteral("Ré"));
    form_->setModeForTest(Mode::Training);
    const int staffTop = int(twipsTop(form_->Image2[0]));
    press(0);
    QCOMPARE(form_->Label5[0]->text(), QString());
    QVERIFY(!form_->Label6->isHidden());
    QCOMPARE(form_->Label6->text(), QStringLiteral("Do"));
    QCOMPARE(newMessages(), (std::vector<uint32_t>{noteOff(0, 0), noteOff(1, 0), noteOn(0, 36)}));
    QCOMPARE(form_->noteTable()[0].Score, 20);
    // The press must not move the note head that training placed.
    QCOMPARE(int(twipsTop(form_->Image2[0])), staffTop); // the staff is the training's
    QCOMPARE(form_->noteDraw().CurrentNote(), 0);
}

void TestKeyResponse::trainingEnharmonicKey()
{
    // Key 1 carries both spellings 1 and 2. Only the drawn one, 2, is rewarded.
    drawSpelling(2); // "Réb" shares its key with "Do#"
    form_->setModeForTest(Mode::Training);
    press(1);
    QCOMPARE(form_->Label6->text(), QStringLiteral("Réb"));
    QCOMPARE(form_->noteTable()[2].Score, 20);
    QCOMPARE(form_->noteTable()[1].Score, 0);
}

// After the first press Label6 is visible, and the test below shows that a visible Label6 makes a
// press do nothing. So the second press neither sounds nor rewards.
void TestKeyResponse::trainingRightKeyTwiceRewardsOnce()
{
    form_->setModeForTest(Mode::Training);
    press(0);
    newMessages();
    press(0);
    QVERIFY(newMessages().empty());
    QCOMPARE(form_->noteTable()[0].Score, 20);
}

void TestKeyResponse::trainingAfterRevealDoesNothing()
{
    form_->setModeForTest(Mode::Training);
    form_->Label6->setText(QStringLiteral("Do"));
    form_->Label6->setVisible(true); // the tick revealed the missed name
    press(0);
    QVERIFY(newMessages().empty());
    QCOMPARE(form_->noteTable()[0].Score, 0);
}

// A wrong key clears the names, sounds nothing and changes no score.
void TestKeyResponse::trainingWrongKey()
{
    form_->setModeForTest(Mode::Training);
    form_->Label5[1]->setText(QStringLiteral("La"));
    press(2);
    QCOMPARE(form_->Label5[1]->text(), QString());
    QVERIFY(form_->Label6->isHidden());
    QVERIFY(newMessages().empty());
    for (const NoteSpelling& s : form_->noteTable())
        QCOMPARE(s.Score, 0);
}

// A reward adds 20 only while the result stays below ScoreLimit, 14706. 14685 + 20 = 14705 is
// accepted. 14686 + 20 = 14706 is not below the limit, so the score stays. 14700 also stays.
void TestKeyResponse::reward_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    QTest::newRow("rises to the top") << 14680 << 14700;
    QTest::newRow("last step below the limit") << 14685 << 14705;
    QTest::newRow("at the top stays") << 14700 << 14700;
    QTest::newRow("at limit - 20 stays") << 14686 << 14686;
}

void TestKeyResponse::reward()
{
    QFETCH(int, before);
    QFETCH(int, after);
    QCOMPARE(form_->noteDraw().ScoreLimit(), 14706);
    form_->noteTable()[0].Score = before;
    form_->setModeForTest(Mode::Training);
    press(0);
    QCOMPARE(form_->noteTable()[0].Score, after);
}

// The mouse button and the modifiers make no difference to which key is found.
void TestKeyResponse::everyButtonCountsAlike()
{
    const QPointF at = keyCentre(*form_, 3);
    pressAt(float(at.x()), float(at.y()), Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier);
    QCOMPARE(form_->Label5[0]->text(), QStringLiteral("Mib"));
    pressAt(float(at.x()), float(at.y()), Qt::MiddleButton, Qt::AltModifier);
    QCOMPARE(form_->Label5[0]->text(), QStringLiteral("Mib"));
}

void TestKeyResponse::clicksReachOnlyTheKeyboard_data()
{
    // Points in the window's pixels, as a user clicks them.
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::addColumn<bool>("sounds");

    // The rows add offsets inside the panel to the piano panel's place. Points outside a key shape
    // must give no names and no messages.
    const QPoint piano(8, 60); // the piano panel's place in the window
    QTest::newRow("white key, upper row") << piano + QPoint(5, 125) << QStringLiteral("Do") << QString() << true;
    QTest::newRow("white key, lower row") << piano + QPoint(20, 210) << QStringLiteral("Do") << QString() << true;
    QTest::newRow("black key") << piano + QPoint(20, 150) << QStringLiteral("Do#") << QString() << true;
    QTest::newRow("top Si") << piano + QPoint(780, 150) << QString() << QStringLiteral("Si") << true;
    QTest::newRow("name label") << piano + QPoint(100, 60) << QString() << QString() << false;
    QTest::newRow("staff panel over the piano") << piano + QPoint(400, 80) << QString() << QString() << false;
    QTest::newRow("wood above the keys") << piano + QPoint(20, 100) << QString() << QString() << false;
    QTest::newRow("wood below the keys") << piano + QPoint(20, 225) << QString() << QString() << false;
}

void TestKeyResponse::clicksReachOnlyTheKeyboard()
{
    QFETCH(QPoint, at);
    QFETCH(QString, left);
    QFETCH(QString, right);
    QFETCH(bool, sounds);

    // The window has to be exposed before a real click is delivered through its widgets.
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    newMessages();
    QTest::mouseClick(form_->windowHandle(), Qt::LeftButton, {}, at);
    QCOMPARE(form_->Label5[0]->text(), left);
    QCOMPARE(form_->Label5[1]->text(), right);
    // A key that sounds sends exactly the note-off, note-off, note-on triple.
    QCOMPARE(newMessages().size(), sounds ? size_t{3} : size_t{0});
}

// The form is a widget, so a full application is needed.
QTEST_MAIN(TestKeyResponse)
#include "test_key_response.moc"

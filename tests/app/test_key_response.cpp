// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A key pressed with the mouse, in discovery, training and pause, as the window applies the
// session's answer: the name labels, the staff, the training name and the sound.

#include "support/fakes.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

using namespace vonel;
using vonel::testing::controlsOf;

namespace {

// Packs a MIDI Note Off as the fake output logs it: status 0x80 plus the channel in the low byte,
// the note in the next byte and velocity zero, so noteOff(1, 60) is 60 << 8 | 0x81 = 0x3C81.
uint32_t noteOff(int channel, int note) { return uint32_t(note) << 8 | (0x80u + uint32_t(channel)); }
// Same layout as noteOff, with status 0x90 plus the channel and velocity 0x7F in the third byte,
// so noteOn(0, 36) is 0x7F2490.
uint32_t noteOn(int channel, int note) { return 0x7F0000u | uint32_t(note) << 8 | (0x90u + uint32_t(channel)); }

// The centre of a key in the piano panel's twips: upper row for black keys, lower for white.
QPointF keyCentre(const Form1& form, int key)
{
    // The key's shape in the piano panel gives its left edge in twips, so the point follows the
    // keyboard's layout and no widths are copied here.
    const QWidget* shape = controlsOf(form).Shape1[key];
    const float x = twipsLeft(shape) + (isBlackKey(key) ? 150 : 200);
    // White keys are struck low, at 3100, so the point stays clear of the black keys drawn above
    // them.
    const float y = isBlackKey(key) ? 2300 : 3100;
    return {x, y};
}

} // namespace

// Each test gets a fresh window from init, and presses reach it in two ways: through the picture's
// mouse-down handler or through HandleKey with a key index. The expected key numbers follow MIDI
// note = key + 36.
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
    void trainingWrongKeyOnlyClearsNames();
    void handleKeyAnswersLikeAPress_data();
    void handleKeyAnswersLikeAPress();
    void everyButtonCountsAlike();
    void clicksReachOnlyTheKeyboard_data();
    void clicksReachOnlyTheKeyboard();

private:
    void press(int key);
    void pressAt(float x, float y, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = {});
    std::vector<uint32_t> newMessages();

    // The temporary folder lives as long as the test object, so cleanup removes the settings file
    // to keep one test's saved state out of the next.
    QTemporaryDir folder_;
    testing::Fakes fakes_;
    std::unique_ptr<Form1> form_;
    std::unique_ptr<testing::FormControls> ui_;
    // Index of the first logged MIDI message that newMessages has not returned yet.
    size_t seen_ = 0;
};

void TestKeyResponse::init()
{
    fakes_ = testing::Fakes{};
    form_ = std::make_unique<Form1>(fakes_.services(folder_.path()));
    ui_ = std::make_unique<testing::FormControls>(*form_);
    // Messages the window sends while it is built are skipped, so newMessages returns only what
    // the test's own presses cause.
    seen_ = fakes_.midi->messages.size();
}

void TestKeyResponse::cleanup()
{
    // ui_ was built from the form's controls, so it is released before the form.
    ui_.reset();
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
    // Calls the picture's handler directly with twip coordinates. Real clicks in window pixels are
    // tested in clicksReachOnlyTheKeyboard.
    form_->Image4_MouseDown(button, mods, x, y);
}

std::vector<uint32_t> TestKeyResponse::newMessages()
{
    // Copies the log from seen_ to its end; the cast to long is for the iterator arithmetic.
    std::vector<uint32_t> fresh(fakes_.midi->messages.begin() + long(seen_), fakes_.midi->messages.end());
    seen_ = fakes_.midi->messages.size();
    return fresh;
}

void TestKeyResponse::discovery_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::addColumn<int>("spelling");
    // The spelling indexes the session's note table, and midiNote is key + 36, e.g. 3 + 36 = 39.
    QTest::addColumn<int>("midiNote");

    // Which spelling each key answers is the session's (tests/trainer); here, that the window
    // shows and sounds it on the right half.
    QTest::newRow("key 3 is Mib, not Ré#") << 3 << QStringLiteral("Mib") << QString() << 5 << 39;
    // Keys 23 and 24 straddle the split: MIDI 59 is named on the left label with spelling 33, and
    // MIDI 60 on the right with spelling 34.
    QTest::newRow("key 23 on the left") << 23 << QStringLiteral("Si") << QString() << 33 << 59;
    QTest::newRow("key 24 on the right") << 24 << QString() << QStringLiteral("Do") << 34 << 60;
}

void TestKeyResponse::discovery()
{
    QFETCH(int, key);
    QFETCH(QString, left);
    QFETCH(QString, right);
    QFETCH(int, spelling);
    QFETCH(int, midiNote);

    // Both labels start out non-empty so that each row also shows the press clearing the half it
    // does not name.
    ui_->Label5[0]->setText(QStringLiteral("old"));
    ui_->Label5[1]->setText(QStringLiteral("old"));
    press(key);
    QCOMPARE(ui_->Label5[0]->text(), left);
    QCOMPARE(ui_->Label5[1]->text(), right);

    const NoteSpelling& s = form_->session().noteTable()[size_t(spelling)];
    // Spellings below 34 sit on the left staff's note head Image2[0], and the others on Image2[1],
    // matching the label split.
    QWidget* head = spelling < 34 ? ui_->Image2[0] : ui_->Image2[1];
    QCOMPARE(int(twipsTop(head)), s.HeadTop);
    QCOMPARE(int(twipsTop(ui_->Image3[0])), s.FlatTop);
    QCOMPARE(int(twipsTop(ui_->Image3[1])), s.SharpTop);

    // Notes from 60 up sound on channel 1 and lower ones on channel 0, e.g. 59 uses channel 0 and
    // 60 uses channel 1.
    const int channel = midiNote >= 60 ? 1 : 0;
    // Nothing has sounded yet, so both Note Offs carry note 0 before the new Note On.
    QCOMPARE(newMessages(), (std::vector<uint32_t>{noteOff(0, 0), noteOff(1, 0), noteOn(channel, midiNote)}));
    QVERIFY(ui_->Label6->isHidden());
}

void TestKeyResponse::discoverySameKeyTwiceRestartsTheNote()
{
    press(24);
    // The first press's messages are dropped so that only the repeat's messages are checked.
    newMessages();
    press(24);
    QCOMPARE(ui_->Label5[1]->text(), QStringLiteral("Do"));
    // The repeat releases the sounding 60 on channel 1, while channel 0 still releases note 0, and
    // then strikes 60 again.
    QCOMPARE(newMessages(), (std::vector<uint32_t>{noteOff(0, 0), noteOff(1, 60), noteOn(1, 60)}));
}

void TestKeyResponse::pausedOnlyClearsNames()
{
    // A discovery press first places the staff, and its flat sign's top is kept as a reference
    // that the paused presses must not move.
    press(10);
    newMessages();
    const int flatTop = int(twipsTop(ui_->Image3[0]));
    // Command1 starts training and Command2 then pauses it, as the test's name and its checks
    // show.
    form_->Command1_Click();
    form_->Command2_Click();
    press(0); // the note asked
    press(30);
    QCOMPARE(ui_->Label5[0]->text(), QString());
    QCOMPARE(ui_->Label5[1]->text(), QString());
    QCOMPARE(int(twipsTop(ui_->Image3[0])), flatTop);
    QVERIFY(newMessages().empty());
    QVERIFY(ui_->Label6->isHidden());
}

void TestKeyResponse::trainingRightKey()
{
    // After a program start the spelling on display is the lowest Do.
    ui_->Label5[0]->setText(QStringLiteral("Ré"));
    form_->Command1_Click();
    const int staffTop = int(twipsTop(ui_->Image2[0]));
    press(0);
    QCOMPARE(ui_->Label5[0]->text(), QString());
    QVERIFY(!ui_->Label6->isHidden());
    QCOMPARE(ui_->Label6->text(), QStringLiteral("Do"));
    // Key 0 is MIDI 36, below 60, so it sounds on channel 0.
    QCOMPARE(newMessages(), (std::vector<uint32_t>{noteOff(0, 0), noteOff(1, 0), noteOn(0, 36)}));
    // Entry 0 of the note table, the lowest Do, is the spelling that was found.
    QCOMPARE(form_->session().noteTable()[0].Score, 20);
    QCOMPARE(int(twipsTop(ui_->Image2[0])), staffTop); // the staff is the training's

    // Found once: a second press only clears the names.
    ui_->Label5[1]->setText(QStringLiteral("La"));
    press(0);
    QCOMPARE(ui_->Label5[1]->text(), QString());
    QVERIFY(newMessages().empty());
}

void TestKeyResponse::trainingWrongKeyOnlyClearsNames()
{
    form_->Command1_Click();
    ui_->Label5[1]->setText(QStringLiteral("La"));
    // Key 2 is not the lowest Do asked after training starts, so this press is a wrong answer.
    press(2);
    QCOMPARE(ui_->Label5[1]->text(), QString());
    QVERIFY(ui_->Label6->isHidden());
    QVERIFY(newMessages().empty());
}

// The reaction to a key is reached by its index too, as a MIDI keyboard reaches it.
void TestKeyResponse::handleKeyAnswersLikeAPress_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::addColumn<bool>("sounds");
    QTest::newRow("lowest key") << 0 << QStringLiteral("Do") << QString() << true;
    QTest::newRow("key 3") << 3 << QStringLiteral("Mib") << QString() << true;
    QTest::newRow("highest key") << 47 << QString() << QStringLiteral("Si") << true;
    // Indexes -1 and 48 fall outside the 48 keys 0 to 47, so nothing is named or sounded.
    QTest::newRow("below the keyboard: nothing, names kept") << -1 << QStringLiteral("old") << QStringLiteral("old") << false;
    QTest::newRow("above the keyboard: nothing, names kept") << 48 << QStringLiteral("old") << QStringLiteral("old") << false;
}

void TestKeyResponse::handleKeyAnswersLikeAPress()
{
    QFETCH(int, key);
    QFETCH(QString, left);
    QFETCH(QString, right);
    QFETCH(bool, sounds);
    ui_->Label5[0]->setText(QStringLiteral("old"));
    ui_->Label5[1]->setText(QStringLiteral("old"));
    form_->HandleKey(key);
    QCOMPARE(ui_->Label5[0]->text(), left);
    QCOMPARE(ui_->Label5[1]->text(), right);
    // A press that sounds logs three messages: two Note Offs and a Note On, as in discovery.
    QCOMPARE(newMessages().size(), sounds ? size_t{3} : size_t{0});
}

void TestKeyResponse::everyButtonCountsAlike()
{
    const QPointF at = keyCentre(*form_, 3);
    // Right button with Shift and Ctrl, then middle button with Alt: both still name key 3 as Mib.
    pressAt(float(at.x()), float(at.y()), Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier);
    QCOMPARE(ui_->Label5[0]->text(), QStringLiteral("Mib"));
    pressAt(float(at.x()), float(at.y()), Qt::MiddleButton, Qt::AltModifier);
    QCOMPARE(ui_->Label5[0]->text(), QStringLiteral("Mib"));
}

void TestKeyResponse::clicksReachOnlyTheKeyboard_data()
{
    // Points in the window's pixels, as a user clicks them.
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::addColumn<bool>("sounds");

    // Rows are offsets from this corner in pixels, so a single change moves them all.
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

    // The window must be shown and exposed so that the click goes through real widget hit-testing
    // and the conversion to twips.
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    // Messages sent while the window is shown are dropped before the click.
    newMessages();
    QTest::mouseClick(form_->windowHandle(), Qt::LeftButton, {}, at);
    QCOMPARE(ui_->Label5[0]->text(), left);
    QCOMPARE(ui_->Label5[1]->text(), right);
    QCOMPARE(newMessages().size(), sounds ? size_t{3} : size_t{0});
}

QTEST_MAIN(TestKeyResponse)
#include "test_key_response.moc"

// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Notes on the staff: the four pictures' places and the three ledger lines.

#include "support/fakes.h"

#include "staff/staff_display.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

using namespace vonel;
using vonel::testing::controlsOf;

namespace {

// The Top, in twips, that an unused picture takes in the window's default layout.
// hiddenPlaceFollowsTheFrame shows that this place moves with Frame3, so rows compare against this
// constant only while the layout is left as built.
constexpr int kHidden = 2415;

// A snapshot read by state() after ShowNote or ClearStaff. It holds the four pictures' Tops in
// twips, whether Line1(0), Line2(0) and Line0 are shown, and Line0's Y1.
struct StaffState {
    int stemDownTop, stemUpTop, flatTop, sharpTop;
    bool lowLedger, middleCLedger, movableLedger;
    int movableY;
};

} // namespace

// Each slot runs on a fresh Form1 built in init and destroyed in cleanup, so lines and pictures
// placed by one test never reach the next.
class TestStaffDisplay : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void showNote_data();
    void showNote();
    void sequences_data();
    void sequences();
    void clearStaffLeavesLedgerLines();
    void hiddenPlaceFollowsTheFrame();

private:
    StaffState state() const;
    StaffControls staff() const;
    QTemporaryDir folder_;
    testing::Fakes fakes_;
    // Declared after folder_ and fakes_, so it is destroyed before them while the services it was
    // built from still exist.
    std::unique_ptr<Form1> form_;
};

void TestStaffDisplay::init()
{
    form_ = std::make_unique<Form1>(fakes_.services(folder_.path()));
}

void TestStaffDisplay::cleanup()
{
    // Drops the window before the next init builds another one on the same fakes and folder.
    form_.reset();
}

// Gathers the controls ShowNote and ClearStaff work on, in the order StaffControls takes them:
// Frame3, both Image2, both Image3, Line1(0), Line2(0) and Line0.
StaffControls TestStaffDisplay::staff() const
{
    const testing::FormControls f = controlsOf(*form_);
    return {f.Frame3, f.Image2[0], f.Image2[1], f.Image3[0], f.Image3[1], f.Line1[0], f.Line2[0], f.Line0};
}

// Reads positions through twipsTop truncated to int, and treats a line as present when it is not
// hidden. Only Line0's Y1 is kept, because showNote checks separately that Y2 matches it.
StaffState TestStaffDisplay::state() const
{
    const testing::FormControls f = controlsOf(*form_);
    return {int(twipsTop(f.Image2[0])), int(twipsTop(f.Image2[1])), int(twipsTop(f.Image3[0])),
            int(twipsTop(f.Image3[1])), !f.Line1[0]->isHidden(), !f.Line2[0]->isHidden(),
            !f.Line0->isHidden(), int(f.Line0->Y1())};
}

// Each row pairs a note index with the expected state. Index 0 puts the stem-down picture at 2100
// with Line1(0) and Line0 shown at 2040. Index 34 switches to the stem-up picture at 650 with only
// Line2(0). From index 63 up, Line0 moves to 360. A sharp or flat shows its own picture, for
// example the sharp at 1970 for index 1 and the flat at 1850 for index 2.
void TestStaffDisplay::showNote_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QList<int>>("tops"); // stem down, stem up, flat, sharp
    QTest::addColumn<QList<bool>>("lines"); // Line1(0), Line2(0), Line0
    QTest::addColumn<int>("movableY");

    const int h = kHidden;
    QTest::newRow("0 lowest Do on the second ledger") << 0 << QList<int>{2100, h, h, h} << QList<bool>{true, false, true} << 2040;
    QTest::newRow("1 Do# sharp") << 1 << QList<int>{2100, h, h, 1970} << QList<bool>{true, false, true} << 2040;
    QTest::newRow("2 Réb flat") << 2 << QList<int>{2040, h, 1850, h} << QList<bool>{true, false, true} << 2040;
    QTest::newRow("6 Mi last with ledgers") << 6 << QList<int>{1980, h, h, h} << QList<bool>{true, false, true} << 2040;
    QTest::newRow("7 Fa no ledger") << 7 << QList<int>{1920, h, h, h} << QList<bool>{false, false, false} << 2040;
    QTest::newRow("33 Si bass no ledger") << 33 << QList<int>{1320, h, h, h} << QList<bool>{false, false, false} << 2040;
    QTest::newRow("34 middle C treble") << 34 << QList<int>{h, 650, h, h} << QList<bool>{false, true, false} << 2040;
    QTest::newRow("35 Do# middle") << 35 << QList<int>{h, 650, h, 890} << QList<bool>{false, true, false} << 2040;
    QTest::newRow("36 Réb no ledger") << 36 << QList<int>{h, 590, 780, h} << QList<bool>{false, false, false} << 2040;
    QTest::newRow("62 Sol# top no ledger") << 62 << QList<int>{h, -10, h, 230} << QList<bool>{false, false, false} << 2040;
    QTest::newRow("63 Lab above the staff") << 63 << QList<int>{h, -70, 120, h} << QList<bool>{false, false, true} << 360;
    QTest::newRow("67 highest Si") << 67 << QList<int>{h, -130, h, h} << QList<bool>{false, false, true} << 360;
}

// Checks the twips Tops, the three lines, and that Line0 stays level, with Y1 and Y2 both at
// movableY. It also checks that the stem-up picture's pixel y follows its twips Top, including the
// -10 and -70 of the top rows.
void TestStaffDisplay::showNote()
{
    QFETCH(int, index);
    QFETCH(QList<int>, tops);
    QFETCH(QList<bool>, lines);
    QFETCH(int, movableY);

    ShowNote(staff(), form_->session().noteTable(), index);
    const StaffState s = state();
    QCOMPARE((QList<int>{s.stemDownTop, s.stemUpTop, s.flatTop, s.sharpTop}), tops);
    QCOMPARE((QList<bool>{s.lowLedger, s.middleCLedger, s.movableLedger}), lines);
    QCOMPARE(s.movableY, movableY);
    QCOMPARE(int(controlsOf(*form_).Line0->Y2()), movableY);
    // Pixels follow the twips: a negative Top stays negative.
    QCOMPARE(controlsOf(*form_).Image2[1]->y(), twipsToPixels(tops[1]));
}

// Each row shows several notes one after another with no clear in between. Only the final state is
// checked, which proves that each ShowNote undoes what the one before it set: ledger lines,
// Line0's height and accidentals.
void TestStaffDisplay::sequences_data()
{
    QTest::addColumn<QList<int>>("shown");
    QTest::addColumn<QList<bool>>("lines");
    QTest::addColumn<int>("movableY");
    QTest::addColumn<int>("sharpTop");

    QTest::newRow("Fa after low Do hides both ledgers") << QList<int>{0, 7} << QList<bool>{false, false, false} << 2040 << kHidden;
    QTest::newRow("natural after its sharp hides the sharp") << QList<int>{8, 7} << QList<bool>{false, false, false} << 2040 << kHidden;
    QTest::newRow("middle C after low Do leaves Line0 at 2040") << QList<int>{0, 34} << QList<bool>{false, true, false} << 2040 << kHidden;
    QTest::newRow("top La then moves it to 360") << QList<int>{0, 34, 64} << QList<bool>{false, false, true} << 360 << kHidden;
    QTest::newRow("low Mi after top Si brings it back") << QList<int>{67, 6} << QList<bool>{true, false, true} << 2040 << kHidden;
}

// Every row ends on a note that needs no flat, so the flat picture must be back at kHidden
// whatever came before.
void TestStaffDisplay::sequences()
{
    QFETCH(QList<int>, shown);
    QFETCH(QList<bool>, lines);
    QFETCH(int, movableY);
    QFETCH(int, sharpTop);

    for (int index : shown)
        ShowNote(staff(), form_->session().noteTable(), index);
    const StaffState s = state();
    QCOMPARE((QList<bool>{s.lowLedger, s.middleCLedger, s.movableLedger}), lines);
    QCOMPARE(s.movableY, movableY);
    QCOMPARE(s.sharpTop, sharpTop);
    QCOMPARE(s.flatTop, kHidden);
}

// After index 2 has shown the low ledger lines, ClearStaff sends all four pictures to kHidden but
// leaves Line1(0) and Line0 visible.
void TestStaffDisplay::clearStaffLeavesLedgerLines()
{
    ShowNote(staff(), form_->session().noteTable(), 2);
    ClearStaff(staff());
    const StaffState s = state();
    QCOMPARE((QList<int>{s.stemDownTop, s.stemUpTop, s.flatTop, s.sharpTop}),
             (QList<int>{kHidden, kHidden, kHidden, kHidden}));
    QVERIFY(s.lowLedger);
    QVERIFY(s.movableLedger);
    // The pictures lie wholly below the panel's lower edge.
    QVERIFY(controlsOf(*form_).Image2[0]->geometry().top() >= controlsOf(*form_).Frame3->height());
}

// Index 40 leaves the stem-down picture unused. Once Frame3's twips geometry is changed to end in
// 2520, that unused picture and the sharp picture cleared by ClearStaff both sit at 2520 instead
// of kHidden.
void TestStaffDisplay::hiddenPlaceFollowsTheFrame()
{
    setTwipsGeometry(controlsOf(*form_).Frame3, 4440, 120, 3135, 2520);
    ShowNote(staff(), form_->session().noteTable(), 40);
    QCOMPARE(int(twipsTop(controlsOf(*form_).Image2[0])), 2520);
    ClearStaff(staff());
    QCOMPARE(int(twipsTop(controlsOf(*form_).Image3[1])), 2520);
}

// QTEST_MAIN creates the application and runs the slots. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestStaffDisplay)
#include "test_staff_display.moc"

// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window as laid out: twips geometry, stacking, and the first view after load.

#include "support/fakes.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <QtTest>

using namespace vonel;

// All slots share one window built in initTestCase, and QtTest runs them in declaration order, so
// firstView sees the window before rhythmArrows moves the scroll bar; rhythmArrows puts the value
// back to 5 after each of its rows.
class TestWindowLayout : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void window();
    void controlGeometry_data();
    void controlGeometry();
    void lineEnds_data();
    void lineEnds();
    void keyRectangles();
    void stacking_data();
    void stacking();
    void firstView();
    void controls();
    void rhythmArrows_data();
    void rhythmArrows();
    void noMenuOnTheRhythm_data();
    void noMenuOnTheRhythm();

private:
    // Finds a child by object name anywhere under the form; a missing name stops the whole run
    // with qFatal instead of failing a single row.
    QWidget* control(const QString& name) const;
    QTemporaryDir folder_;
    // Provides the services the form is built with, rooted at folder_'s path, so whatever the form
    // writes lands in a directory that is removed with the test object.
    testing::Fakes fakes_;
    std::unique_ptr<Form1> form_;
    // Holds typed handles into *form_, which is why cleanupTestCase resets it before form_.
    std::unique_ptr<testing::FormControls> ui_;
};

void TestWindowLayout::initTestCase()
{
    // Every later slot reads this one instance, so a slot that changes a control must restore it
    // for the slots after it.
    form_ = std::make_unique<Form1>(fakes_.services(folder_.path()));
    ui_ = std::make_unique<testing::FormControls>(*form_);
    form_->show();
    // Waiting for exposure matters: isVisible() in firstView and lineEnds, and childAt() in
    // stacking, only reflect a window that has really been shown.
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
}

void TestWindowLayout::cleanupTestCase()
{
    // ui_ points into the form, so it goes first; the other order would leave it holding dangling
    // handles.
    ui_.reset();
    form_.reset();
}

QWidget* TestWindowLayout::control(const QString& name) const
{
    auto* found = form_->findChild<QWidget*>(name);
    if (!found)
        qFatal("no control %s", qPrintable(name));
    return found;
}

void TestWindowLayout::window()
{
    QCOMPARE(form_->windowTitle(), QStringLiteral("Vonel"));
    QCOMPARE(form_->size(), QSize(801, 365));
    // Equal minimum and maximum sizes mean the window cannot be resized, in keeping with the
    // missing maximize button.
    QCOMPARE(form_->minimumSize(), form_->maximumSize());
    const Qt::WindowFlags flags = form_->windowFlags();
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!form_->windowIcon().isNull());
    QCOMPARE(ui_->Timer1->interval(), 100);
    QVERIFY(!ui_->Timer1->isActive()); // it runs only while training runs
}

void TestWindowLayout::controlGeometry_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("twips"); // left, top, width, height

    // Every number here is a multiple of 15, so the pixel check in controlGeometry divides
    // exactly, with nothing rounded away.
    const QList<QPair<const char*, QRect>> rows{
        {"Frame3", {4440, 120, 3135, 2415}},     {"Frame2", {120, 900, 11775, 3495}},
        {"Frame1", {120, 4440, 11775, 915}},     {"Label6", {360, 1020, 2415, 435}},
        {"Image1", {480, 300, 465, 1575}},       {"Image4", {0, 0, 11775, 3495}},
        {"Label5(0)", {120, 720, 4095, 375}},    {"Label5(1)", {7560, 720, 4095, 375}},
        {"Command4", {10620, 420, 1035, 315}},   {"Command3", {6540, 420, 1035, 315}},
        {"Command2", {5400, 420, 1035, 315}},    {"Command1", {4260, 420, 1035, 315}},
        {"Text1", {360, 420, 495, 315}},         {"HScroll1", {120, 420, 975, 315}},
        {"Label1", {120, 180, 975, 195}},        {"RichTextBox1", {120, 120, 11775, 5235}},
        {"Command5", {10560, 180, 1035, 315}},
    };
    for (const auto& [name, r] : rows)
        QTest::newRow(name) << QString::fromLatin1(name) << r;
}

void TestWindowLayout::controlGeometry()
{
    QFETCH(QString, name);
    QFETCH(QRect, twips);
    const QWidget* c = control(name);
    // The twips accessors are cast with int(), which truncates; the expected values are whole
    // twips.
    QCOMPARE(QRect(int(twipsLeft(c)), int(twipsTop(c)), int(twipsWidth(c)), int(twipsHeight(c))), twips);
    // Pixels are twips divided by 15: Frame2's {120, 900, 11775, 3495} must sit at (8, 60) with
    // size 785 × 233.
    QCOMPARE(c->geometry(), QRect(twips.x() / 15, twips.y() / 15, twips.width() / 15, twips.height() / 15));
}

void TestWindowLayout::lineEnds_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QLine>("ends");
    QTest::addColumn<bool>("visible");

    QTest::newRow("Line2(5)") << "Line2(5)" << QLine(360, 480, 2760, 480) << true;
    QTest::newRow("Line2(1)") << "Line2(1)" << QLine(360, 960, 2760, 960) << true;
    QTest::newRow("Line2(0)") << "Line2(0)" << QLine(2040, 1080, 2400, 1080) << false;
    QTest::newRow("Line1(5)") << "Line1(5)" << QLine(360, 1440, 2760, 1440) << true;
    QTest::newRow("Line1(2)") << "Line1(2)" << QLine(360, 1800, 2760, 1800) << true;
    // This line is shifted 60 twips to the right of the other long lines (420 to 2820 instead of
    // 360 to 2760), and the row keeps that offset.
    QTest::newRow("Line1(1) sticks out") << "Line1(1)" << QLine(420, 1920, 2820, 1920) << true;
    // The short hidden lines all run from 2040 to 2400; only their heights differ.
    QTest::newRow("Line0") << "Line0" << QLine(2040, 2040, 2400, 2040) << false;
    QTest::newRow("Line1(0)") << "Line1(0)" << QLine(2040, 2160, 2400, 2160) << false;
    QTest::newRow("Line3") << "Line3" << QLine(360, 480, 360, 1920) << true;
}

void TestWindowLayout::lineEnds()
{
    QFETCH(QString, name);
    QFETCH(QLine, ends);
    QFETCH(bool, visible);
    const auto* line = qobject_cast<LineControl*>(control(name));
    QVERIFY(line);
    QCOMPARE(QLine(int(line->X1()), int(line->Y1()), int(line->X2()), int(line->Y2())), ends);
    QCOMPARE(line->isVisible(), visible);
    // Each line is a child of Frame3, so its ends are in Frame3's coordinates.
    QCOMPARE(line->parentWidget(), ui_->Frame3);
}

void TestWindowLayout::keyRectangles()
{
    int whiteRank = 0;
    // The left offset of a black key inside its octave, indexed by k % 12; entries for white keys
    // are never read. An octave spans 2940 twips, seven white keys of 420.
    const std::array<int, 12> blackOffset{0, 240, 0, 720, 0, 0, 1470, 0, 1950, 0, 2430, 0};
    for (int k = 0; k < kKeyCount; ++k) {
        const QWidget* key = control(QStringLiteral("Shape1(%1)").arg(k));
        QCOMPARE(int(twipsTop(key)), 1800);
        if (isBlackKey(k)) {
            // If isBlackKey(15) holds, key 15 is expected at 2940 × 1 + 720 = 3660 twips.
            QCOMPARE(int(twipsLeft(key)), 2940 * (k / 12) + blackOffset[k % 12]);
            QCOMPARE(int(twipsWidth(key)), 315);
            QCOMPARE(int(twipsHeight(key)), 975);
        } else {
            // whiteRank counts only white keys, so the n-th white key starts at 420 × n; at 435
            // wide each overlaps its right neighbour by 15 twips. The last check below works out
            // for a white last key of rank 27: 420 × 27 + 435 = 11775.
            QCOMPARE(int(twipsLeft(key)), 420 * whiteRank++);
            QCOMPARE(int(twipsWidth(key)), 435);
            QCOMPARE(int(twipsHeight(key)), 1515);
        }
        // Keys ignore the mouse, which is why the stacking rows over keys expect Image4
        // underneath.
        QVERIFY(key->testAttribute(Qt::WA_TransparentForMouseEvents));
    }
    // The keyboard spans the panel exactly.
    QCOMPARE(int(twipsLeft(ui_->Shape1[47]) + twipsWidth(ui_->Shape1[47])), 11775);
}

void TestWindowLayout::stacking_data()
{
    // What the mouse meets first at a point of the window, in pixels.
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QString>("front");

    QTest::newRow("staff panel over the piano") << QPoint(400, 140) << "Frame3";
    // The points are Frame2's pixel origin (8, 60) plus an offset inside it.
    QTest::newRow("a white key lets the press through") << QPoint(8 + 5, 60 + 210) << "Image4";
    QTest::newRow("a black key lets the press through") << QPoint(8 + 20, 60 + 150) << "Image4";
    QTest::newRow("left name label") << QPoint(8 + 100, 60 + 60) << "Label5(0)";
    QTest::newRow("right name label") << QPoint(8 + 600, 60 + 60) << "Label5(1)";
    // Inside Frame1 at (8, 296), Text1 spans x 24 to 57 and HScroll1 spans x 8 to 73, both at y 28
    // to 49; x = 40 lies in both, so Text1 must be the one on top.
    QTest::newRow("text box over the scroll bar") << QPoint(8 + 40, 296 + 38) << "Text1";
    // x = 12 and x = 68 fall outside Text1 but inside the scroll bar, on its two ends.
    QTest::newRow("left arrow") << QPoint(8 + 12, 296 + 38) << "HScroll1";
    QTest::newRow("right arrow") << QPoint(8 + 68, 296 + 38) << "HScroll1";
}

void TestWindowLayout::stacking()
{
    QFETCH(QPoint, at);
    QFETCH(QString, front);
    // childAt returns the deepest widget at that point, which may be an unnamed inner part of a
    // control.
    const QWidget* hit = form_->childAt(at);
    QVERIFY(hit);
    // A label's or a line edit's inner widget counts as the control itself.
    while (hit->objectName().isEmpty() && hit->parentWidget())
        hit = hit->parentWidget();
    QCOMPARE(hit->objectName(), front);
}

void TestWindowLayout::firstView()
{
    for (QWidget* picture : {static_cast<QWidget*>(ui_->Image2[0]), static_cast<QWidget*>(ui_->Image2[1]),
                             static_cast<QWidget*>(ui_->Image3[0]), static_cast<QWidget*>(ui_->Image3[1])}) {
        // Comparing with Frame3->rect(), which is in Frame3's own coordinates, means these
        // pictures start exactly at Frame3's bottom edge, 2415 twips (161 px), and so lie wholly
        // below the panel.
        QCOMPARE(int(twipsTop(picture)), 2415);
        QVERIFY(!picture->geometry().intersects(ui_->Frame3->rect()));
    }
    QCOMPARE(ui_->Label5[0]->text(), QString());
    QCOMPARE(ui_->Label5[1]->text(), QString());
    QVERIFY(!ui_->Label6->isVisible());
    QCOMPARE(ui_->Label6->text(), QStringLiteral("..."));
    QVERIFY(ui_->Command1->isEnabled());
    QVERIFY(!ui_->Command2->isEnabled());
    QVERIFY(!ui_->Command3->isEnabled());
    QVERIFY(ui_->Command4->isEnabled());
    QVERIFY(!ui_->RichTextBox1->isVisible());
    QVERIFY(!ui_->Command5->isVisible());
    QCOMPARE(ui_->Text1->text(), QStringLiteral("5"));
    // The session starts in discovery mode, which fits only Command1 and Command4 being enabled.
    QCOMPARE(form_->session().mode(), Mode::Discovery);
}

void TestWindowLayout::controls()
{
    const QList<std::tuple<QPushButton*, QString, QString>> buttons{
        {ui_->Command1, QStringLiteral("Départ"), QStringLiteral("Démarrer l'entraînement")},
        {ui_->Command2, QStringLiteral("Pause"), QStringLiteral("Faire une pause pendant l'entraînement")},
        {ui_->Command3, QStringLiteral("Arrêt"), QStringLiteral("Terminer l'entraînement")},
        {ui_->Command4, QStringLiteral("Aide..."), QStringLiteral("Afficher l'aide...")},
        {ui_->Command5, QStringLiteral("Fermer"), QStringLiteral("Fermer l'aide")},
    };
    for (const auto& [button, caption, tip] : buttons) {
        QCOMPARE(button->text(), caption);
        QCOMPARE(button->toolTip(), tip);
    }
    QVERIFY(ui_->Text1->isReadOnly());
    // Only the horizontal bit is compared, so a vertical alignment flag set alongside it does not
    // matter.
    QCOMPARE(ui_->Text1->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    QCOMPARE(ui_->Text1->toolTip(), QStringLiteral("Rythme"));
    QCOMPARE(ui_->Label1->text(), QStringLiteral("Rythme"));
    // The rhythm ranges from 3 to 30 in steps of 1 and starts at 5, which matches Text1's "5" in
    // firstView.
    QCOMPARE(ui_->HScroll1->minimum(), 3);
    QCOMPARE(ui_->HScroll1->maximum(), 30);
    QCOMPARE(ui_->HScroll1->value(), 5);
    QCOMPARE(ui_->HScroll1->singleStep(), 1);
    QCOMPARE(ui_->Label5[0]->font().bold(), true);
    QCOMPARE(ui_->Label5[0]->palette().color(QPalette::WindowText), QColor(Qt::white));
    QCOMPARE(ui_->Label6->palette().color(QPalette::WindowText), QColor(128, 64, 0));
    QCOMPARE(ui_->Frame3->palette().color(QPalette::Window), QColor(Qt::white));
}

void TestWindowLayout::rhythmArrows_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<bool>("right");
    QTest::addColumn<int>("after");
    QTest::addColumn<int>("changes");

    QTest::newRow("left arrow lowers") << 5 << false << 4 << 1;
    QTest::newRow("right arrow raises") << 5 << true << 6 << 1;
    QTest::newRow("not below 3") << 3 << false << 3 << 0;
    QTest::newRow("not above 30") << 30 << true << 30 << 0;
}

void TestWindowLayout::rhythmArrows()
{
    QFETCH(int, start);
    QFETCH(bool, right);
    QFETCH(int, after);
    QFETCH(int, changes);

    // The value is set before the spy exists, so this change is not counted.
    ui_->HScroll1->setValue(start);
    QSignalSpy changed(ui_->HScroll1, &QScrollBar::valueChanged);
    // HScroll1 is 65 pixels wide (975 twips), so x = 60 lies in the right arrow and x = 4 in the
    // left.
    const QPoint arrow = right ? QPoint(60, 10) : QPoint(4, 10); // within the 16-pixel arrows
    QTest::mouseClick(ui_->HScroll1, Qt::LeftButton, {}, arrow);
    QCOMPARE(ui_->HScroll1->value(), after);
    // At a bound the click changes nothing and valueChanged is not emitted, hence 0 for the last
    // two rows.
    QCOMPARE(changed.count(), changes);
    // Text1 follows the scroll bar, including when the value stays at a bound.
    QCOMPARE(ui_->Text1->text(), QString::number(after));
    // Restores the default so that each row, and any slot after this one, starts from 5.
    ui_->HScroll1->setValue(5);
}

void TestWindowLayout::noMenuOnTheRhythm_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("the rhythm box") << "Text1";
    QTest::newRow("the rhythm's scroll bar") << "HScroll1";
}

// Nothing to copy, select or jump to there: a right click opens no menu of the rhythm's own,
// only the window's, as anywhere outside the keyboard.
void TestWindowLayout::noMenuOnTheRhythm()
{
    QFETCH(QString, name);
    QWidget* target = control(name);
    // Both the mouse click and the keyboard request aim at the same point in the middle of the
    // control.
    const QPoint middle = target->rect().center();
    QString menu;
    // The timer fires once, 100 ms in, reads the actions of whatever popup is active, and closes
    // it.
    QTimer::singleShot(100, this, [&menu] { // a menu runs its own event loop until closed
        if (QWidget* popup = QApplication::activePopupWidget()) {
            for (const QAction* action : popup->actions())
                menu += action->text() + QLatin1Char(';');
            popup->close();
        }
    });
    QTest::mouseClick(target, Qt::RightButton, {}, middle);
    QContextMenuEvent keyboardMenu(QContextMenuEvent::Keyboard, middle, target->mapToGlobal(middle));
    // A keyboard context-menu request is sent as well, since a right click alone does not cover
    // the menu key.
    QApplication::sendEvent(target, &keyboardMenu);
    // Gives the timer time to fire and the event loop time to close the menu.
    QTest::qWait(200);
    // Only the window's own menu, with its single action, may have appeared.
    QCOMPARE(menu, QStringLiteral("Progrès…;"));
}

QTEST_MAIN(TestWindowLayout)
#include "test_window_layout.moc"

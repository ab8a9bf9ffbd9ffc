// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The help panel in the window: "Aide..." shows it over everything, "Fermer" hides it, and
// nothing else in the window changes.

#include "support/fakes.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTimer>

#include <memory>

using namespace vonel;
using vonel::testing::controlsOf;

namespace {

// Each test gets a new window whose services come from a new set of fakes, with scores kept in the
// given folder.
std::unique_ptr<Form1> makeWindow(const QString& scoreFolder)
{
    return std::make_unique<Form1>(testing::Fakes{}.services(scoreFolder));
}

// Everything the help must leave alone, as readable lines so that a difference shows.
QStringList windowState(const Form1& form)
{
    const testing::FormControls c = controlsOf(form);
    QStringList state;
    state << QStringLiteral("mode %1").arg(static_cast<int>(form.session().mode()));
    state << QStringLiteral("names '%1' '%2'").arg(c.Label5[0]->text(), c.Label5[1]->text());
    state << QStringLiteral("training name '%1' visible %2").arg(c.Label6->text()).arg(!c.Label6->isHidden());
    // The four pictures are recorded by object name and top position, so a note that moved shows
    // up as a changed line in the failure output.
    for (const QWidget* picture : {c.Image2[0], c.Image2[1], c.Image3[0], c.Image3[1]})
        state << QStringLiteral("%1 top %2").arg(picture->objectName()).arg(twipsTop(picture));
    state << QStringLiteral("Line0 %1 visible %2").arg(c.Line0->Y1()).arg(!c.Line0->isHidden());
    state << QStringLiteral("ledger lines visible %1 %2").arg(!c.Line1[0]->isHidden()).arg(!c.Line2[0]->isHidden());
    state << QStringLiteral("rhythm %1 text '%2'").arg(c.HScroll1->value()).arg(c.Text1->text());
    // Command4 opens the help, so its enabled state is part of what opening and closing must give
    // back unchanged.
    for (const QPushButton* button : {c.Command1, c.Command2, c.Command3, c.Command4})
        state << QStringLiteral("%1 enabled %2").arg(button->objectName()).arg(button->isEnabled());
    state << QStringLiteral("timer active %1").arg(c.Timer1->isActive());
    return state;
}

// childAt on the window takes window coordinates, so the control's own centre is mapped up to the
// window first.
QPoint centreInWindow(const QWidget* control, const QWidget* window)
{
    return control->mapTo(window, control->rect().center());
}

// childAt returns the deepest widget at a point, such as the box's viewport or a scroll bar, so
// any descendant of the box counts as a hit on it; a null widget gives false.
bool isHelpBoxOrInside(const QWidget* widget, const Form1& form)
{
    return widget == controlsOf(form).RichTextBox1 || (widget && controlsOf(form).RichTextBox1->isAncestorOf(widget));
}

} // namespace

class TestHelpPanel : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void hiddenAtStart();
    void openingAndClosingChangesNothingElse_data();
    void openingAndClosingChangesNothingElse();
    void helpCoversThePanelsWithCloseInFront();
    void firstOpeningShowsTheTitle();
    void secondOpeningShowsTheSameDocumentWhereItWas();
    void helpButtonDisabledDuringTraining();
    void keyboardStaysWithTheOpenHelp();

private:
    void open();
    void close();

    // A new temporary score folder for each test, removed when the pointer is reset.
    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<Form1> form_;
    // Holds pointers to controls owned by form_, so it must not outlive the window.
    std::unique_ptr<testing::FormControls> ui_;
};

// Qt runs this before every test slot; the window is shown and exposed so that visibility,
// geometry, childAt and focus checks see a real layout.
void TestHelpPanel::init()
{
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
    form_ = makeWindow(folder_->path());
    ui_ = std::make_unique<testing::FormControls>(*form_);
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
}

void TestHelpPanel::cleanup()
{
    // Reset in this order: the control pointers go before the window that owns the controls, and
    // the window goes before its score folder.
    ui_.reset();
    form_.reset();
    folder_.reset();
}

// Through the buttons, as the user does.
void TestHelpPanel::open()
{
    // A failed QVERIFY here returns only from this helper; the test is still marked as failed.
    QTest::mouseClick(ui_->Command4, Qt::LeftButton);
    QVERIFY(ui_->RichTextBox1->isVisible());
    QVERIFY(ui_->Command5->isVisible());
}

void TestHelpPanel::close()
{
    // Clicking "Fermer" must hide both the box and the button itself.
    QTest::mouseClick(ui_->Command5, Qt::LeftButton);
    QVERIFY(ui_->RichTextBox1->isHidden());
    QVERIFY(ui_->Command5->isHidden());
}

void TestHelpPanel::hiddenAtStart()
{
    // These checks run before any click, straight after init.
    QVERIFY(ui_->RichTextBox1->isHidden());
    QVERIFY(ui_->Command5->isHidden());
    QVERIFY(ui_->Command4->isEnabled());
    QVERIFY(ui_->RichTextBox1->isReadOnly());
    QCOMPARE(ui_->Command5->text(), QStringLiteral("Fermer"));
    QCOMPARE(ui_->Command5->toolTip(), QStringLiteral("Fermer l'aide"));
    // The document is in the box from the start, already formatted.
    QCOMPARE(ui_->RichTextBox1->document()->firstBlock().text(), QStringLiteral("Vonel"));
    // The title block carries its own 16-point size, so the document is formatted when loaded and
    // not when first opened.
    QCOMPARE(ui_->RichTextBox1->document()->firstBlock().charFormat().fontPointSize(), 16.0);
}

void TestHelpPanel::openingAndClosingChangesNothingElse_data()
{
    // Each row names a setup step run before the open, tick, close cycle.
    QTest::addColumn<QString>("before");
    QTest::newRow("fresh window") << "fresh";
    QTest::newRow("after a key and a rhythm change") << "key";
    QTest::newRow("after a stopped training") << "stopped";
}

void TestHelpPanel::openingAndClosingChangesNothingElse()
{
    QFETCH(QString, before);
    if (before == "key") {
        // A white key in the lower row: its name on the piano and its note on the staff.
        form_->Image4_MouseDown(Qt::LeftButton, Qt::NoModifier, 5000, 3200);
        QVERIFY(!(ui_->Label5[0]->text() + ui_->Label5[1]->text()).isEmpty());
        // A rhythm value other than the starting one, so a reset of the scroll bar would show.
        ui_->HScroll1->setValue(7);
    } else if (before == "stopped") {
        // Training is started, ticked once, then taken through Command2 and Command3;
        // helpButtonDisabledDuringTraining shows that the help button is enabled again after
        // Command3.
        ui_->HScroll1->setValue(9);
        form_->Command1_Click();
        form_->Timer1_Timer();
        form_->Command2_Click();
        form_->Command3_Click();
    }
    // The snapshot is taken after the setup, so only the effects of the help itself are compared.
    const QStringList state = windowState(*form_);

    open();
    QCOMPARE(windowState(*form_), state);
    // The handler is called directly, whether or not Timer1 is running.
    form_->Timer1_Timer(); // a tick while the help is open changes nothing
    QCOMPARE(windowState(*form_), state);
    close();
    QCOMPARE(windowState(*form_), state);
}

void TestHelpPanel::helpCoversThePanelsWithCloseInFront()
{
    open();
    const QRect box = ui_->RichTextBox1->geometry();
    // The object name in the message tells which frame sticks out of the box.
    for (const QWidget* frame : {ui_->Frame1, ui_->Frame2, ui_->Frame3})
        QVERIFY2(box.contains(frame->geometry()), qPrintable(frame->objectName()));
    QVERIFY(box.contains(ui_->Command5->geometry()));

    // Nothing under the box can be reached with the mouse; "Fermer" can.
    const QList<const QWidget*> covered{ui_->Frame3, ui_->Image4, ui_->Command1, ui_->Command4,
                                        ui_->Text1, ui_->HScroll1, ui_->Label5[0]};
    // A hit test at the centre of each covered control must land on the help box, so no click can
    // reach it.
    for (const QWidget* control : covered) {
        const QWidget* hit = form_->childAt(centreInWindow(control, form_.get()));
        QVERIFY2(isHelpBoxOrInside(hit, *form_), qPrintable(control->objectName()));
    }
    // "Fermer" lies inside the box, but it must be the widget on top at its own centre.
    QCOMPARE(form_->childAt(centreInWindow(ui_->Command5, form_.get())), ui_->Command5);

    close();
    // After closing, the help button is reachable with the mouse again.
    QCOMPARE(form_->childAt(centreInWindow(ui_->Command4, form_.get())), ui_->Command4);
}

void TestHelpPanel::firstOpeningShowsTheTitle()
{
    open();
    const QScrollBar* scroll = ui_->RichTextBox1->verticalScrollBar();
    // The first opening starts at the top.
    QCOMPARE(scroll->value(), 0);
    // The document is taller than the box: it scrolls.
    QVERIFY(scroll->maximum() > 0);
    const QWidget* viewport = ui_->RichTextBox1->viewport();
    // The point two pixels below the top of the viewport, at mid-width, finds the block shown
    // first.
    const QTextBlock top = ui_->RichTextBox1->cursorForPosition(QPoint(viewport->width() / 2, 2)).block();
    QCOMPARE(top.text(), QStringLiteral("Vonel"));
}

void TestHelpPanel::secondOpeningShowsTheSameDocumentWhereItWas()
{
    // The HTML is taken before the first opening, so any reload or reformatting on open or close
    // would change it.
    const QString document = ui_->RichTextBox1->document()->toHtml();
    open();
    QScrollBar* scroll = ui_->RichTextBox1->verticalScrollBar();
    // Halfway down; the check below makes sure the scroll really moved, which needs a document
    // taller than the box.
    scroll->setValue(scroll->maximum() / 2);
    const int position = scroll->value();
    QVERIFY(position > 0);
    close();
    open();
    // The same scroll bar object is read again, so its position must have survived the hide and
    // show.
    QCOMPARE(scroll->value(), position);
    QCOMPARE(ui_->RichTextBox1->document()->toHtml(), document);
}

void TestHelpPanel::helpButtonDisabledDuringTraining()
{
    QVERIFY(ui_->Command4->isEnabled());
    // Command1 starts training; the help button greys out at once and stays grey through Command2
    // and a second Command1.
    form_->Command1_Click();
    QVERIFY(!ui_->Command4->isEnabled());
    form_->Command2_Click();
    QVERIFY(!ui_->Command4->isEnabled());
    // A greyed button ignores the click: the help stays closed.
    QTest::mouseClick(ui_->Command4, Qt::LeftButton);
    QVERIFY(ui_->RichTextBox1->isHidden());
    form_->Command1_Click();
    QVERIFY(!ui_->Command4->isEnabled());
    form_->Command3_Click();
    // Only Command3 enables the help button again, and the final open() proves the help then
    // opens.
    QVERIFY(ui_->Command4->isEnabled());
    open();
}

// Tab must not reach a button hidden behind the help, where Space would start training
// unseen; the help's own keys still work.
void TestHelpPanel::keyboardStaysWithTheOpenHelp()
{
    // Keyboard focus is only given inside an active window, so the window is activated before any
    // focus check.
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    open();
    QVERIFY(isHelpBoxOrInside(QApplication::focusWidget(), *form_));
    const QStringList before = windowState(*form_);

    bool reachedClose = false;
    // Eight presses, with presses 2 and 5 going backwards (Backtab), so the focus chain is checked
    // in both directions.
    for (int press = 0; press < 8; ++press) {
        QTest::keyClick(QApplication::focusWidget(), press % 3 == 2 ? Qt::Key_Backtab : Qt::Key_Tab);
        QWidget* focus = QApplication::focusWidget();
        QVERIFY2(isHelpBoxOrInside(focus, *form_) || focus == ui_->Command5,
                 qPrintable(focus ? focus->objectName() : QStringLiteral("no focus")));
        reachedClose = reachedClose || focus == ui_->Command5;
        // Space is pressed on every focused widget except "Fermer", which would close the help; on
        // a hidden button it would act unseen, and the state check below would catch that.
        if (focus != ui_->Command5)
            QTest::keyClick(focus, Qt::Key_Space);
    }
    QVERIFY(reachedClose);
    QCOMPARE(windowState(*form_), before);

    ui_->Command5->setFocus();
    // Closing by keyboard must hand focus back to the help button.
    QTest::keyClick(ui_->Command5, Qt::Key_Space);
    QVERIFY(ui_->RichTextBox1->isHidden());
    QCOMPARE(QApplication::focusWidget(), ui_->Command4);
    QTest::keyClick(ui_->Command4, Qt::Key_Tab); // the window's own order again
    QVERIFY(QApplication::focusWidget() != ui_->Command4);
    // Tab from the help button must reach a control outside the now hidden box.
    QVERIFY(!isHelpBoxOrInside(QApplication::focusWidget(), *form_));
}

QTEST_MAIN(TestHelpPanel)
#include "test_help_panel.moc"

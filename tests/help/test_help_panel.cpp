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

namespace {

std::unique_ptr<Form1> makeWindow(const QString& scoreFolder)
{
    return std::make_unique<Form1>(testing::Fakes{}.services(scoreFolder));
}

// Everything the help must leave alone, as readable lines so that a difference shows.
QStringList windowState(const Form1& form)
{
    QStringList state;
    state << QStringLiteral("mode %1").arg(static_cast<int>(form.mode()));
    state << QStringLiteral("names '%1' '%2'").arg(form.Label5[0]->text(), form.Label5[1]->text());
    state << QStringLiteral("training name '%1' visible %2").arg(form.Label6->text()).arg(!form.Label6->isHidden());
    for (const QWidget* picture : {form.Image2[0], form.Image2[1], form.Image3[0], form.Image3[1]})
        state << QStringLiteral("%1 top %2").arg(picture->objectName()).arg(twipsTop(picture));
    state << QStringLiteral("Line0 %1 visible %2").arg(form.Line0->Y1()).arg(!form.Line0->isHidden());
    state << QStringLiteral("ledger lines visible %1 %2").arg(!form.Line1[0]->isHidden()).arg(!form.Line2[0]->isHidden());
    state << QStringLiteral("rhythm %1 text '%2'").arg(form.HScroll1->value()).arg(form.Text1->text());
    for (const QPushButton* button : {form.Command1, form.Command2, form.Command3, form.Command4})
        state << QStringLiteral("%1 enabled %2").arg(button->objectName()).arg(button->isEnabled());
    state << QStringLiteral("timer active %1").arg(form.Timer1->isActive());
    return state;
}

QPoint centreInWindow(const QWidget* control, const QWidget* window)
{
    return control->mapTo(window, control->rect().center());
}

bool isHelpBoxOrInside(const QWidget* widget, const Form1& form)
{
    return widget == form.RichTextBox1 || (widget && form.RichTextBox1->isAncestorOf(widget));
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

    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<Form1> form_;
};

void TestHelpPanel::init()
{
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
    form_ = makeWindow(folder_->path());
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
}

void TestHelpPanel::cleanup()
{
    form_.reset();
    folder_.reset();
}

// Through the buttons, as the user does.
void TestHelpPanel::open()
{
    QTest::mouseClick(form_->Command4, Qt::LeftButton);
    QVERIFY(form_->RichTextBox1->isVisible());
    QVERIFY(form_->Command5->isVisible());
}

void TestHelpPanel::close()
{
    QTest::mouseClick(form_->Command5, Qt::LeftButton);
    QVERIFY(form_->RichTextBox1->isHidden());
    QVERIFY(form_->Command5->isHidden());
}

void TestHelpPanel::hiddenAtStart()
{
    QVERIFY(form_->RichTextBox1->isHidden());
    QVERIFY(form_->Command5->isHidden());
    QVERIFY(form_->Command4->isEnabled());
    QVERIFY(form_->RichTextBox1->isReadOnly());
    QCOMPARE(form_->Command5->text(), QStringLiteral("Fermer"));
    QCOMPARE(form_->Command5->toolTip(), QStringLiteral("Fermer l'aide"));
    // The document is in the box from the start, already formatted.
    QCOMPARE(form_->RichTextBox1->document()->firstBlock().text(), QStringLiteral("Vonel"));
    QCOMPARE(form_->RichTextBox1->document()->firstBlock().charFormat().fontPointSize(), 16.0);
}

void TestHelpPanel::openingAndClosingChangesNothingElse_data()
{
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
        QVERIFY(!(form_->Label5[0]->text() + form_->Label5[1]->text()).isEmpty());
        form_->HScroll1->setValue(7);
    } else if (before == "stopped") {
        form_->HScroll1->setValue(9);
        form_->Command1_Click();
        form_->Timer1_Timer();
        form_->Command2_Click();
        form_->Command3_Click();
    }
    const QStringList state = windowState(*form_);

    open();
    QCOMPARE(windowState(*form_), state);
    form_->Timer1_Timer(); // ticks go on while the help is open
    QCOMPARE(windowState(*form_), state);
    close();
    QCOMPARE(windowState(*form_), state);
}

void TestHelpPanel::helpCoversThePanelsWithCloseInFront()
{
    open();
    const QRect box = form_->RichTextBox1->geometry();
    for (const QWidget* frame : {form_->Frame1, form_->Frame2, form_->Frame3})
        QVERIFY2(box.contains(frame->geometry()), qPrintable(frame->objectName()));
    QVERIFY(box.contains(form_->Command5->geometry()));

    // Nothing under the box can be reached with the mouse; "Fermer" can.
    const QList<const QWidget*> covered{form_->Frame3, form_->Image4, form_->Command1, form_->Command4,
                                        form_->Text1, form_->HScroll1, form_->Label5[0]};
    for (const QWidget* control : covered) {
        const QWidget* hit = form_->childAt(centreInWindow(control, form_.get()));
        QVERIFY2(isHelpBoxOrInside(hit, *form_), qPrintable(control->objectName()));
    }
    QCOMPARE(form_->childAt(centreInWindow(form_->Command5, form_.get())), form_->Command5);

    close();
    QCOMPARE(form_->childAt(centreInWindow(form_->Command4, form_.get())), form_->Command4);
}

void TestHelpPanel::firstOpeningShowsTheTitle()
{
    open();
    const QScrollBar* scroll = form_->RichTextBox1->verticalScrollBar();
    QCOMPARE(scroll->value(), 0);
    // The document is taller than the box: it scrolls.
    QVERIFY(scroll->maximum() > 0);
    const QWidget* viewport = form_->RichTextBox1->viewport();
    const QTextBlock top = form_->RichTextBox1->cursorForPosition(QPoint(viewport->width() / 2, 2)).block();
    QCOMPARE(top.text(), QStringLiteral("Vonel"));
}

void TestHelpPanel::secondOpeningShowsTheSameDocumentWhereItWas()
{
    const QString document = form_->RichTextBox1->document()->toHtml();
    open();
    QScrollBar* scroll = form_->RichTextBox1->verticalScrollBar();
    scroll->setValue(scroll->maximum() / 2);
    const int position = scroll->value();
    QVERIFY(position > 0);
    close();
    open();
    QCOMPARE(scroll->value(), position);
    QCOMPARE(form_->RichTextBox1->document()->toHtml(), document);
}

void TestHelpPanel::helpButtonDisabledDuringTraining()
{
    QVERIFY(form_->Command4->isEnabled());
    form_->Command1_Click();
    QVERIFY(!form_->Command4->isEnabled());
    form_->Command2_Click();
    QVERIFY(!form_->Command4->isEnabled());
    // A greyed button ignores the click: the help stays closed.
    QTest::mouseClick(form_->Command4, Qt::LeftButton);
    QVERIFY(form_->RichTextBox1->isHidden());
    form_->Command1_Click();
    QVERIFY(!form_->Command4->isEnabled());
    form_->Command3_Click();
    QVERIFY(form_->Command4->isEnabled());
    open();
}

// Tab must not reach a button hidden behind the help, where Space would start training
// unseen; the help's own keys still work.
void TestHelpPanel::keyboardStaysWithTheOpenHelp()
{
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    open();
    QVERIFY(isHelpBoxOrInside(QApplication::focusWidget(), *form_));
    const QStringList before = windowState(*form_);

    bool reachedClose = false;
    for (int press = 0; press < 8; ++press) {
        QTest::keyClick(QApplication::focusWidget(), press % 3 == 2 ? Qt::Key_Backtab : Qt::Key_Tab);
        QWidget* focus = QApplication::focusWidget();
        QVERIFY2(isHelpBoxOrInside(focus, *form_) || focus == form_->Command5,
                 qPrintable(focus ? focus->objectName() : QStringLiteral("no focus")));
        reachedClose = reachedClose || focus == form_->Command5;
        if (focus != form_->Command5)
            QTest::keyClick(focus, Qt::Key_Space);
    }
    QVERIFY(reachedClose);
    QCOMPARE(windowState(*form_), before);

    form_->Command5->setFocus();
    QTest::keyClick(form_->Command5, Qt::Key_Space);
    QVERIFY(form_->RichTextBox1->isHidden());
    QCOMPARE(QApplication::focusWidget(), form_->Command4);
    QTest::keyClick(form_->Command4, Qt::Key_Tab); // the window's own order again
    QVERIFY(QApplication::focusWidget() != form_->Command4);
    QVERIFY(!isHelpBoxOrInside(QApplication::focusWidget(), *form_));
}

QTEST_MAIN(TestHelpPanel)
#include "test_help_panel.moc"

// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The ways to the Progrès window from the main window: the menu of a right-click outside
// the keyboard (a right-click on the keyboard still presses a key), Ctrl+P and --progress;
// one window, made on the first request and reused.

#include "app/program.h"
#include "progress/progress_window.h"
#include "support/fakes.h"
#include "support/progress_fixture.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QtTest>

using namespace vonel;
using vonel::testing::controlsOf;

namespace {

// Packs a Note On the way the fakes record it: status 0x90 plus channel in the low byte, note in
// the next, velocity 127 above; noteOn(1, 60) gives 0x7F3C91.
uint32_t noteOn(int channel, int note) { return 0x7F0000u | uint32_t(note) << 8 | (0x90u + uint32_t(channel)); }

// A point of the window's client area, from twips.
QPoint windowPixel(int xTwips, int yTwips)
{
    // Integer division truncates, so each twip position maps to the pixel that holds it.
    return {xTwips / kTwipsPerPixel, yTwips / kTwipsPerPixel};
}

} // namespace

// Each test gets new fakes, a new journal source and a new shown form from init; the score folder
// outlives the tests, so cleanup deletes Vonel.ini to keep one test's scores out of the next.
class TestProgressEntry : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void rightClickOutsideTheKeyboardOpensTheMenu_data();
    void rightClickOutsideTheKeyboardOpensTheMenu();
    void rightClickOnTheKeyboardPressesAKey();
    void menuItemOpensOneWindowReused();
    void shortcutOpensTheWindow();
    void noJournalIsSaidInTheWindow();
    void commandLineOpensBothWindows();
    void nothingOfProgressBeforeItIsAskedFor();

private:
    void makeForm(bool withJournal = true);
    QMenu* menu() const { return form_->findChild<QMenu*>(QStringLiteral("WindowMenu")); }
    QList<ProgressWindow*> progressWindows() const { return form_->findChildren<ProgressWindow*>(); }

    QTemporaryDir folder_;
    testing::Fakes fakes_;
    testing::FixtureProgressSource source_;
    // Counts calls of the progressSource callback, so tests can tell a journal opened once from
    // one reopened or never opened.
    int journalOpens_ = 0;
    std::unique_ptr<Form1> form_;
};

void TestProgressEntry::init()
{
    // The members live for the whole run, so they are reset here before makeForm, whose services
    // read fakes_ and capture source_.
    fakes_ = testing::Fakes{};
    source_ = testing::FixtureProgressSource{};
    source_.answer = testing::normalFigures();
    journalOpens_ = 0;
    makeForm();
}

void TestProgressEntry::makeForm(bool withJournal)
{
    Form1Services services = fakes_.services(folder_.path());
    // Without a journal the progressSource service is left as the fakes set it, which
    // noJournalIsSaidInTheWindow relies on.
    if (withJournal)
        services.progressSource = [this] {
            ++journalOpens_;
            return &source_;
        };
    form_ = std::make_unique<Form1>(std::move(services));
    // Events sent through windowHandle reach only a window that is shown and exposed.
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
}

void TestProgressEntry::cleanup()
{
    // A right-click test leaves the menu open after its release; it is closed before the form that
    // owns it is destroyed.
    if (QMenu* open = menu())
        open->close();
    form_.reset();
    QFile::remove(QDir(folder_.path()).filePath(QStringLiteral("Vonel.ini")));
}

void TestProgressEntry::rightClickOutsideTheKeyboardOpensTheMenu_data()
{
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QString>("under");
    // Each row first checks that its point lies on the named control, so a layout change fails on
    // that check instead of on the menu.
    QTest::newRow("staff panel") << windowPixel(4440 + 300, 120 + 200) << QStringLiteral("Frame3");
    QTest::newRow("name label over the wood") << windowPixel(120 + 120 + 1000, 900 + 720 + 150) << QStringLiteral("Label5(0)");
    QTest::newRow("control bar") << windowPixel(120 + 3000, 4440 + 200) << QStringLiteral("Frame1");
    QTest::newRow("window background") << QPoint(3, 3) << QStringLiteral("Form1");
}

void TestProgressEntry::rightClickOutsideTheKeyboardOpensTheMenu()
{
    QFETCH(QPoint, at);
    QFETCH(QString, under);
    const QWidget* hit = form_->childAt(at);
    // childAt gives null on the bare window background, which stands for the form itself.
    QCOMPARE(hit ? hit->objectName() : QStringLiteral("Form1"), under);
    // The count of sent messages is kept to prove the right-click sounded no key.
    const size_t messages = fakes_.midi->messages.size();

    // Through the window system, as a real click: the press, then the menu request.
    QTest::mousePress(form_->windowHandle(), Qt::RightButton, {}, at);
    QTRY_VERIFY(menu() && menu()->isVisible());
    QStringList items;
    for (const QAction* action : menu()->actions())
        items << action->text();
    QVERIFY2(items.contains(QStringLiteral("Progrès…")), qPrintable(items.join(u',')));
    QCOMPARE(fakes_.midi->messages.size(), messages); // no key sounded
    QTest::mouseRelease(form_->windowHandle(), Qt::RightButton, {}, at);
}

void TestProgressEntry::rightClickOnTheKeyboardPressesAKey()
{
    const auto ui = controlsOf(*form_);
    // Key 24, middle C, low on its white key, in the window.
    const QPoint at = windowPixel(120 + int(twipsLeft(ui.Shape1[24])) + 200, 900 + 3100);
    QCOMPARE(form_->childAt(at), static_cast<QWidget*>(ui.Image4));
    QTest::mousePress(form_->windowHandle(), Qt::RightButton, {}, at);
    QTest::mouseRelease(form_->windowHandle(), Qt::RightButton, {}, at);
    QCoreApplication::processEvents();
    QCOMPARE(ui.Label5[1]->text(), QStringLiteral("Do"));
    // The last sound must be exactly note 60 at velocity 127 on channel 1.
    QCOMPARE(fakes_.midi->messages.back(), noteOn(1, 60));
    // menu() is dereferenced without a check, so the form's WindowMenu must exist even when no
    // menu was ever opened.
    QVERIFY(!menu()->isVisible());
}

void TestProgressEntry::menuItemOpensOneWindowReused()
{
    QAction* item = nullptr;
    for (QAction* action : menu()->actions())
        if (action->text() == QStringLiteral("Progrès…"))
            item = action;
    QVERIFY(item);
    item->trigger();
    // The first trigger makes the window and asks the journal once.
    QCOMPARE(progressWindows().size(), 1);
    ProgressWindow* window = progressWindows().first();
    QVERIFY(window->isVisible());
    QVERIFY(window->isWindow());
    QCOMPARE(window->windowTitle(), QStringLiteral("Vonel — Progrès"));
    QVERIFY(!window->isModal());
    QCOMPARE(source_.queries.size(), size_t(1));

    // Closed and asked for again: the same window, the journal asked again, opened once.
    window->close();
    item->trigger();
    QCOMPARE(progressWindows().size(), 1);
    QCOMPARE(progressWindows().first(), window);
    QVERIFY(window->isVisible());
    QCOMPARE(source_.queries.size(), size_t(2));
    QCOMPARE(journalOpens_, 1);
}

void TestProgressEntry::shortcutOpensTheWindow()
{
    // The shortcut reaches the form only while it is the active window; the wait makes sure of
    // that before the key is sent.
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    QTest::keyClick(form_->windowHandle(), Qt::Key_P, Qt::ControlModifier);
    QTRY_COMPARE(progressWindows().size(), 1);
    QVERIFY(progressWindows().first()->isVisible());
}

void TestProgressEntry::noJournalIsSaidInTheWindow()
{
    // Replaces the form made by init, which the unique_ptr destroys.
    makeForm(false);
    form_->showProgress();
    ProgressWindow* window = progressWindows().first();
    const auto* problem = window->findChild<QLabel*>(QStringLiteral("problem"));
    QVERIFY(problem->isVisible());
    QVERIFY(problem->text().contains(QStringLiteral("journal")));
}

void TestProgressEntry::commandLineOpensBothWindows()
{
    const CommandLineAnswer answer = readCommandLine({QStringLiteral("vonel"), QStringLiteral("--progress")});
    QVERIFY(answer.opensWindow);
    QVERIFY(answer.opensProgress);
    // The form is hidden first, so its visibility afterwards comes from showWindows.
    form_->hide();
    showWindows(*form_, answer);
    QVERIFY(form_->isVisible());
    QCOMPARE(progressWindows().size(), 1);
    QVERIFY(progressWindows().first()->isVisible());
}

void TestProgressEntry::nothingOfProgressBeforeItIsAskedFor()
{
    form_->hide();
    showWindows(*form_, readCommandLine({QStringLiteral("vonel")}));
    QVERIFY(form_->isVisible());
    QVERIFY(progressWindows().isEmpty());
    // The journal is neither opened nor queried until progress is asked for.
    QCOMPARE(journalOpens_, 0);
    QVERIFY(source_.queries.empty());
}

QTEST_MAIN(TestProgressEntry)
#include "test_progress_entry.moc"

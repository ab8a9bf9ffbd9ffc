// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The Progrès window on a stand-in journal: empty, normal, with a problem or none at all;
// the colours and tooltips of the notes on the staff and the keyboard; the words; the query
// the period and the switch make; the export.

#include "progress/grand_staff_view.h"
#include "progress/keyboard_view.h"
#include "progress/progress_window.h"
#include "support/laid_out_geometry.h"
#include "support/progress_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolTip>
#include <QtTest>

using namespace vonel;
using vonel::testing::FixtureProgressSource;
using vonel::testing::normalFigures;

namespace {

// A fixed clock handed to the window through services.now, so every query it makes carries this
// exact time; periodAndSwitchMakeTheQuery checks that it reaches the source unchanged.
const QDateTime kNow(QDate(2026, 12, 13), QTime(21, 30));

// Starts from a value-initialised table and lets BuildNoteTable fill it from the laid-out staff;
// open() then overwrites every weight, so the weights set here never reach the window.
NoteTable laidOutTable()
{
    NoteTable table{};
    BuildNoteTable(table, testing::laidOutStaff());
    return table;
}

// Coarse colour classes, so the tests do not depend on exact shades; white keys, for instance,
// wear a lighter shade of the same hue.
enum class Hue { Red, Amber, Green, Grey };

// Saturation is tested first because a greyish colour's hue is meaningless; Qt reports -1 for
// achromatic colours, which would otherwise fall into Red. Worked cases: saturation 20 gives Grey
// whatever the hue; hue 10 or 350 gives Red; hue 50 gives Amber; hue 120 gives Green.
Hue hueOf(const QColor& colour)
{
    if (colour.hsvSaturation() < 40)
        return Hue::Grey;
    const int hue = colour.hsvHue();
    if (hue < 30 || hue > 340)
        return Hue::Red;
    return hue < 65 ? Hue::Amber : Hue::Green;
}

} // namespace

// Registers Hue with Qt's meta-type system, which addColumn<Hue> and QFETCH(Hue, ...) require.
Q_DECLARE_METATYPE(Hue)

class TestProgressWindow : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test function and restores the default source answer and an empty export
    // path, so one test's settings never leak into the next.
    void init();
    // Runs after each test function and destroys the window, so the next open() builds a fresh
    // one.
    void cleanup();
    void opensOnAnEmptyJournal();
    void opensOnANormalJournal();
    void saysTheJournalsProblemOnce();
    void longProblemLeavesTheFiguresWhole();
    void opensWithoutAJournal();
    void notesAreColouredAndNamed_data();
    void notesAreColouredAndNamed();
    void blackKeySplitsBetweenItsSpellings();
    void weakestAndNextAskedInWords();
    void hoverAndSelectionNameTheNoteUnderTheKeyboard();
    void arrowKeysWalkTheNotesForAScreenReader();
    void tableHasOneRowPerSpellingAsked();
    void periodAndSwitchMakeTheQuery_data();
    void periodAndSwitchMakeTheQuery();
    void exportWritesTheSourcesCsv();
    void failedExportKeepsTheFileAndSaysWhy();
    void exportIntoAMissingFolderSaysWhy();
    void cancelledExportWritesNothing();

private:
    void open(ProgressSource* source);
    // Looks a widget up by object name; a missing name aborts the whole run with qFatal instead of
    // returning null, because every caller dereferences the result at once.
    template <typename T>
    T* child(const char* name) const
    {
        T* found = window_->findChild<T*>(QString::fromLatin1(name));
        if (!found)
            qFatal("no child %s", name);
        return found;
    }

    // The tests both configure it (answer, problemText, exportError, csv) and read back what the
    // window did with it (queries, exports).
    FixtureProgressSource source_;
    // Shared by every test function; init() deletes the export file inside it, and the directory
    // itself is removed when the test object is destroyed.
    QTemporaryDir folder_;
    // The path the chooseExportPath service returns; an empty string plays the user cancelling the
    // file dialog.
    QString exportPath_;
    // Collects the messages the window would otherwise show in an error dialog.
    QStringList errors_;
    std::unique_ptr<ProgressWindow> window_;
};

void TestProgressWindow::init()
{
    source_ = FixtureProgressSource{};
    source_.answer = normalFigures();
    // The accented file name checks that a non-ASCII path survives the export.
    exportPath_ = QDir(folder_.path()).filePath(QStringLiteral("réponses.csv"));
    QFile::remove(exportPath_);
    errors_.clear();
}

void TestProgressWindow::cleanup()
{
    window_.reset();
}

// Builds the window with services that never open a dialog or read the real clock. Every spelling
// weighs 1 except spelling 28, which weighs 40; with the 68 spellings that Key_End reaches (last
// index 67), 40 out of 67 + 40 = 107 gives the 37,4 % that weakestAndNextAskedInWords expects.
void TestProgressWindow::open(ProgressSource* source)
{
    ProgressWindowServices services;
    services.now = [] { return kNow; };
    services.chooseExportPath = [this](QWidget*) { return exportPath_; };
    services.reportExportError = [this](QWidget*, const QString& message) { errors_.append(message); };
    window_ = std::make_unique<ProgressWindow>(source, services);
    NoteTable table = laidOutTable();
    for (NoteSpelling& spelling : table)
        spelling.Weight = 1;
    table[28].Weight = 40;
    // The table must be set before refresh() so the first query and drawing use these weights; the
    // window must then be shown and exposed before visibility checks and grab() mean anything.
    window_->setNoteTable(table);
    window_->refresh();
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
}

// With empty figures the window invites the user to press « Départ » and hides the staff.
void TestProgressWindow::opensOnAnEmptyJournal()
{
    source_.answer = ProgressFigures{};
    open(&source_);
    QCOMPARE(window_->windowTitle(), QStringLiteral("Vonel — Progrès"));
    auto* notice = child<QLabel>("emptyNotice");
    QVERIFY(notice->isVisible());
    QVERIFY(notice->text().contains(QStringLiteral("« Départ »")));
    QVERIFY(!child<GrandStaffView>("staff")->isVisible());
    QVERIFY(!child<QLabel>("problem")->isVisible());
}

void TestProgressWindow::opensOnANormalJournal()
{
    open(&source_);
    QVERIFY(!child<QLabel>("emptyNotice")->isVisible());
    QVERIFY(child<GrandStaffView>("staff")->isVisible());
    QVERIFY(child<KeyboardView>("keyboard")->isVisible());
    // The summary uses a non-breaking space before the percent sign, as in French typography.
    QCOMPARE(child<QLabel>("summary")->text(),
             QStringLiteral("31 notes demandées · 65\u00a0% trouvées · 5 minutes d'entraînement · 2 séances"));
    QVERIFY(child<QPushButton>("export")->isEnabled());
}

// Choosing period 3 issues a new query; counting the visible labels that carry the text proves the
// message is updated in place rather than added a second time.
void TestProgressWindow::saysTheJournalsProblemOnce()
{
    source_.problemText = QStringLiteral("Le journal des réponses ne peut pas être écrit : le dossier est en lecture seule.");
    open(&source_);
    auto* problem = child<QLabel>("problem");
    QVERIFY(problem->isVisible());
    QCOMPARE(problem->text(), source_.problemText);
    // The figures it still has are shown, and asking again says it in the same line.
    QVERIFY(child<GrandStaffView>("staff")->isVisible());
    child<QComboBox>("period")->setCurrentIndex(3);
    QCOMPARE(problem->text(), source_.problemText);
    int saying = 0;
    for (const QLabel* label : window_->findChildren<QLabel*>())
        saying += label->isVisible() && label->text() == source_.problemText;
    QCOMPARE(saying, 1);
}

void TestProgressWindow::longProblemLeavesTheFiguresWhole()
{
    // The reason of a journal that cannot be written, with its path: it wraps onto two lines.
    source_.problemText = QStringLiteral(
        "Le journal des réponses « /home/utilisatrice/.local/share/Vonel/Vonel-journal.sqlite » ne peut pas "
        "être écrit : le fichier ou son dossier est en lecture seule. L'entraînement continue sans noter les "
        "réponses.");
    open(&source_);
    auto* problem = child<QLabel>("problem");
    QVERIFY(problem->isVisible());
    // Two line heights less 2 pixels leaves room for rounding while still requiring the label to
    // have wrapped.
    QVERIFY(problem->height() > 2 * problem->fontMetrics().height() - 2);
    // The window grows for the message instead of squeezing the day-by-day figures under it.
    QTest::qWait(50);
    auto* trend = child<QWidget>("trend");
    QVERIFY2(trend->height() >= trend->minimumSizeHint().height(),
             qPrintable(QStringLiteral("trend %1 px high, needs %2").arg(trend->height()).arg(
                 trend->minimumSizeHint().height())));
}

void TestProgressWindow::opensWithoutAJournal()
{
    // A null source stands for a journal that cannot be read: the problem is shown, the staff is
    // hidden and export is disabled.
    open(nullptr);
    auto* problem = child<QLabel>("problem");
    QVERIFY(problem->isVisible());
    QVERIFY(problem->text().contains(QStringLiteral("ne peut pas être lu")));
    // Nothing invites to train for figures that would not be kept.
    QVERIFY(!child<QLabel>("emptyNotice")->text().contains(QStringLiteral("Départ")));
    QVERIFY(!child<GrandStaffView>("staff")->isVisible());
    QVERIFY(!child<QPushButton>("export")->isEnabled());
}

// Each row gives a spelling index into the note table, the colour class expected on the staff and
// the keyboard, and the exact tooltip. A note never found has no median-time line and uses the
// singular « trouvée ».
void TestProgressWindow::notesAreColouredAndNamed_data()
{
    QTest::addColumn<int>("spelling");
    QTest::addColumn<Hue>("hue");
    QTest::addColumn<QString>("tooltip");
    QTest::newRow("read well") << 0 << Hue::Green
                               << QStringLiteral("Do (clé de fa, 1re octave)\n10 trouvées sur 10 (100\u00a0%)\n"
                                                 "Temps médian pour la trouver : 1,2\u00a0s");
    QTest::newRow("often missed") << 28 << Hue::Red
                                  << QStringLiteral("Sol# (clé de fa, 2e octave)\n4 trouvées sur 11 (36\u00a0%)\n"
                                                    "Temps médian pour la trouver : 3,8\u00a0s");
    QTest::newRow("never found") << 40 << Hue::Red
                                 << QStringLiteral("Mi (clé de sol, 1re octave)\n0 trouvée sur 4 (0\u00a0%)");
    QTest::newRow("found slowly") << 50 << Hue::Amber
                                  << QStringLiteral("Si (clé de sol, 1re octave)\n6 trouvées sur 6 (100\u00a0%)\n"
                                                    "Temps médian pour la trouver : 6,5\u00a0s");
    QTest::newRow("never asked") << 58 << Hue::Grey
                                 << QStringLiteral("Fa (clé de sol, 2e octave)\nJamais demandée sur cette période");
}

void TestProgressWindow::notesAreColouredAndNamed()
{
    QFETCH(int, spelling);
    QFETCH(Hue, hue);
    QFETCH(QString, tooltip);
    open(&source_);

    // The staff as drawn: the middle of the note's head.
    auto* staff = child<GrandStaffView>("staff");
    // Checks that hit-testing maps the drawn head back to the same spelling before its pixel
    // colour is sampled.
    const QPointF head = staff->headCentre(spelling);
    QCOMPARE(staff->spellingAt(head), spelling);
    const QImage staffPicture = staff->grab().toImage();
    // Widget coordinates are logical pixels while the grabbed image is in device pixels; on a 2×
    // screen the point (10, 5) becomes (20, 10).
    const QPoint headPixel = (head * staffPicture.devicePixelRatio()).toPoint();
    QCOMPARE(hueOf(staffPicture.pixelColor(headPixel)), hue);

    QHelpEvent help(QEvent::ToolTip, head.toPoint(), staff->mapToGlobal(head.toPoint()));
    QApplication::sendEvent(staff, &help);
    // Polls until the tooltip reads as expected, in case it appears after sendEvent returns.
    QTRY_COMPARE(QToolTip::text(), tooltip);
    QToolTip::hideText();

    // The keyboard the same, on the note's own key (or half key).
    auto* keyboard = child<KeyboardView>("keyboard");
    const QRectF area = keyboard->spellingArea(spelling);
    QVERIFY(!area.isEmpty());
    // Low on the key, below any black key in front of it.
    const QPointF onKey(area.center().x(), area.bottom() - 8);
    QCOMPARE(keyboard->spellingAt(onKey), spelling);
    const QImage keys = keyboard->grab().toImage();
    const QColor key = keys.pixelColor((onKey * keys.devicePixelRatio()).toPoint());
    // White keys wear a lighter shade of the same colour; grey stays grey.
    QCOMPARE(hueOf(key), hue);
}

void TestProgressWindow::blackKeySplitsBetweenItsSpellings()
{
    // Spelling 1 is set to 5 asked, none found and no median time, so it must show red, while
    // spelling 2, never asked, stays grey on the same black key.
    source_.answer.spellings[1] = testing::spellingFigures(5, 0, std::nullopt); // "Do#": never found
    open(&source_);
    auto* keyboard = child<KeyboardView>("keyboard");
    const QRectF sharp = keyboard->spellingArea(1);
    const QRectF flat = keyboard->spellingArea(2);
    // One key, the sharp on its left half, the flat ("Réb", never asked) on its right.
    QCOMPARE(sharp.top(), flat.top());
    // The two halves share a top edge and meet exactly at one x, so together they split a single
    // key.
    QCOMPARE(sharp.right(), flat.left());
    const QImage keys = keyboard->grab().toImage();
    QCOMPARE(hueOf(keys.pixelColor(sharp.center().toPoint() - QPoint(0, 10))), Hue::Red);
    QCOMPARE(hueOf(keys.pixelColor(flat.center().toPoint() - QPoint(0, 10))), Hue::Grey);
    QCOMPARE(keyboard->spellingAt(sharp.center()), 1);
    QCOMPARE(keyboard->spellingAt(flat.center()), 2);
}

void TestProgressWindow::weakestAndNextAskedInWords()
{
    open(&source_);
    const QString weakest = child<QLabel>("weakest")->text();
    QVERIFY2(weakest.contains(QStringLiteral("Sol# (clé de fa, 2e octave) : 4 trouvées sur 11, 3,8\u00a0s")),
             qPrintable(weakest));
    // Mi, found 0 times out of 4, must be listed before Sol#, found 4 times out of 11; Do, found
    // 10 times out of 10, is not among the weakest.
    QVERIFY(weakest.indexOf(QStringLiteral("Mi (clé de sol")) < weakest.indexOf(QStringLiteral("Sol#")));
    QVERIFY(!weakest.contains(QStringLiteral("Do (clé de fa")));
    const QString next = child<QLabel>("nextAsked")->text();
    QVERIFY2(next.startsWith(QStringLiteral("• Sol# (clé de fa, 2e octave) : 37,4\u00a0% des tirages")), qPrintable(next));
}

// Clicking selects spelling 0; hovering over 28 temporarily names 28; leaving the staff names the
// selection again, not the initial hint.
void TestProgressWindow::hoverAndSelectionNameTheNoteUnderTheKeyboard()
{
    open(&source_);
    auto* staff = child<GrandStaffView>("staff");
    auto* detail = child<QLabel>("detail");
    const QString hint = detail->text();
    QTest::mouseClick(staff, Qt::LeftButton, {}, staff->headCentre(0).toPoint());
    QCOMPARE(staff->selected(), 0);
    QCOMPARE(detail->text(), QStringLiteral("Do (clé de fa, 1re octave) : 10 trouvées sur 10, 1,2\u00a0s"));

    QMouseEvent over(QEvent::MouseMove, staff->headCentre(28), staff->mapToGlobal(staff->headCentre(28)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(staff, &over);
    QCOMPARE(detail->text(), QStringLiteral("Sol# (clé de fa, 2e octave) : 4 trouvées sur 11, 3,8\u00a0s"));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(staff, &leave);
    QVERIFY(detail->text().startsWith(QStringLiteral("Do (clé de fa, 1re octave)")));
    QVERIFY(detail->text() != hint);
}

void TestProgressWindow::arrowKeysWalkTheNotesForAScreenReader()
{
    open(&source_);
    auto* staff = child<GrandStaffView>("staff");
    QVERIFY(!staff->accessibleName().isEmpty());
    staff->setFocus();
    QTest::keyClick(staff, Qt::Key_End);
    QCOMPARE(staff->selected(), 67);
    QTest::keyClick(staff, Qt::Key_Home);
    // Left at the first note is clamped, so the selection stays at 0 rather than wrapping round to
    // 67.
    QTest::keyClick(staff, Qt::Key_Left); // stays on the first
    QCOMPARE(staff->selected(), 0);
    QTest::keyClick(staff, Qt::Key_Right);
    QTest::keyClick(staff, Qt::Key_Right);
    QCOMPARE(staff->selected(), 2);
    // Two steps right from 0 reach spelling 2, the Réb half of the first black key, which the
    // source never asked.
    QCOMPARE(staff->accessibleDescription(), QStringLiteral("Réb (clé de fa, 1re octave) ; Jamais demandée sur cette période"));
    QCOMPARE(child<QLabel>("detail")->text(), QStringLiteral("Réb (clé de fa, 1re octave) : jamais demandée"));
}

void TestProgressWindow::tableHasOneRowPerSpellingAsked()
{
    open(&source_);
    auto* table = child<QTableView>("spellingTable");
    // Four rows, one for each spelling in the figures that was asked; column 2 holds the found
    // count and column 4 the median time.
    QCOMPARE(table->model()->rowCount(), 4);
    QCOMPARE(table->model()->index(1, 0).data().toString(), QStringLiteral("Sol# (clé de fa, 2e octave)"));
    QCOMPARE(table->model()->index(1, 2).data().toString(), QStringLiteral("4"));
    QCOMPARE(table->model()->index(1, 4).data().toString(), QStringLiteral("3,8\u00a0s"));
    QVERIFY(!table->accessibleName().isEmpty());
    QCOMPARE(child<QTableView>("dayTable")->model()->rowCount(), 2);
    // Choosing a row selects the note on the staff and the keyboard.
    table->setCurrentIndex(table->model()->index(1, 0));
    QCOMPARE(child<GrandStaffView>("staff")->selected(), 28);
    QVERIFY(child<QLabel>("detail")->text().startsWith(QStringLiteral("Sol# (clé de fa, 2e octave) : 4 trouvées")));
}

// Each row pairs a combo-box index with the ProgressPeriod the query must carry.
void TestProgressWindow::periodAndSwitchMakeTheQuery_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<bool>("includeNotKept");
    QTest::addColumn<int>("period");
    QTest::newRow("last session") << 0 << false << int(ProgressPeriod::LastSession);
    QTest::newRow("7 days") << 1 << false << int(ProgressPeriod::Last7Days);
    QTest::newRow("30 days, with the sessions not kept") << 2 << true << int(ProgressPeriod::Last30Days);
    QTest::newRow("everything, with the sessions not kept") << 3 << true << int(ProgressPeriod::Everything);
}

void TestProgressWindow::periodAndSwitchMakeTheQuery()
{
    QFETCH(int, choice);
    QFETCH(bool, includeNotKept);
    QFETCH(int, period);
    open(&source_);
    // By default: 7 days, without the sessions answered "Non".
    QCOMPARE(int(source_.queries.back().period), int(ProgressPeriod::Last7Days));
    QVERIFY(!source_.queries.back().includeNotKept);
    QCOMPARE(source_.queries.back().now, kNow);

    auto* periods = child<QComboBox>("period");
    QCOMPARE(periods->itemText(choice), (QStringList{QStringLiteral("Dernière séance"), QStringLiteral("7 jours"),
                                                     QStringLiteral("30 jours"), QStringLiteral("Tout")}[choice]));
    // QComboBox emits its change signal only when the index actually changes. For choice 1,
    // already the default, it first moves to 0 so that setting 1 again issues a fresh query; for
    // any other choice the first call already switches and the second changes nothing.
    periods->setCurrentIndex(choice == 1 ? 0 : choice);
    periods->setCurrentIndex(choice);
    child<QCheckBox>("includeNotKept")->setChecked(includeNotKept);
    QCOMPARE(int(source_.queries.back().period), period);
    QCOMPARE(source_.queries.back().includeNotKept, includeNotKept);
}

// The file must hold exactly the bytes the source produced, and no error is reported.
void TestProgressWindow::exportWritesTheSourcesCsv()
{
    open(&source_);
    QTest::mouseClick(child<QPushButton>("export"), Qt::LeftButton);
    QFile written(exportPath_);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), source_.csv);
    QVERIFY(errors_.isEmpty());
}

// An earlier file is written first; when the source fails to export, its message is reported once
// and the earlier content is left byte for byte.
void TestProgressWindow::failedExportKeepsTheFileAndSaysWhy()
{
    {
        QFile earlier(exportPath_);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("an earlier export\n");
    }
    source_.exportError = QStringLiteral("Le journal des réponses ne peut pas être lu.");
    open(&source_);
    window_->exportAnswers();
    QCOMPARE(errors_, QStringList{source_.exportError});
    QFile kept(exportPath_);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("an earlier export\n"));
}

void TestProgressWindow::exportIntoAMissingFolderSaysWhy()
{
    // The chosen path lies in a folder that does not exist; the error must name the file, and the
    // source's export count stays at zero.
    exportPath_ = QDir(folder_.path()).filePath(QStringLiteral("absent/réponses.csv"));
    open(&source_);
    window_->exportAnswers();
    QCOMPARE(errors_.size(), 1);
    QVERIFY2(errors_[0].startsWith(QStringLiteral("Le fichier « ")) && errors_[0].contains(QStringLiteral("absent")),
             qPrintable(errors_[0]));
    QCOMPARE(source_.exports, 0);
}

void TestProgressWindow::cancelledExportWritesNothing()
{
    // An empty chosen path is taken as a cancel: nothing is exported and no error is shown.
    exportPath_.clear();
    open(&source_);
    window_->exportAnswers();
    QCOMPARE(source_.exports, 0);
    QVERIFY(errors_.isEmpty());
}

// Creates a full QApplication, since these tests show, focus and grab widgets.
QTEST_MAIN(TestProgressWindow)
#include "test_progress_window.moc"

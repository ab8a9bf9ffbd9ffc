// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The Progrès window's logic without a window: names in words, figures in words, the
// weakest spellings, the heaviest draws, the colour scale and the staff's places.

#include "progress/progress_words.h"
#include "progress/reading_level.h"
#include "progress/staff_places.h"
#include "support/laid_out_geometry.h"
#include "support/progress_fixture.h"

#include <QtTest>

using namespace vonel;
using vonel::testing::normalFigures;
using vonel::testing::spellingFigures;

// Registers std::optional<int> with Qt's meta-type system, so QTest::addColumn and QFETCH accept
// it as a data column for the median time.
Q_DECLARE_METATYPE(std::optional<int>)

namespace {

const QLocale kFrench(QLocale::French, QLocale::France);

// The table is value-initialised before BuildNoteTable fills it from the fixture's laid-out staff,
// so each test starts from the same table.
NoteTable laidOutTable()
{
    NoteTable table{};
    BuildNoteTable(table, testing::laidOutStaff());
    return table;
}

} // namespace

class TestProgressWords : public QObject {
    Q_OBJECT
private slots:
    void spellingInWords_data();
    void spellingInWords();
    void figuresInWords_data();
    void figuresInWords();
    void weakestComeLeastWellReadFirst();
    void weakestPrefersMoreAnswersAmongEquals();
    void weakestInWordsNamesTheFigures();
    void mostWeightedFollowsTheDrawWeights();
    void readingLevel_data();
    void readingLevel();
    void colourScaleRunsFromRedToGreen();
    void staffPlaces_data();
    void staffPlaces();
    void staffPlacesFollowTheNoteTable();
    void ledgerSteps_data();
    void ledgerSteps();
};

// The rows pin the boundaries: index 33 is the last bass-clef spelling and 34 the first treble
// one, and octave numbers restart at "1re" with each clef.
void TestProgressWords::spellingInWords_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("words");
    QTest::newRow("lowest Do") << 0 << QStringLiteral("Do (clé de fa, 1re octave)");
    QTest::newRow("its flat") << 2 << QStringLiteral("Réb (clé de fa, 1re octave)");
    QTest::newRow("bass Sol#") << 28 << QStringLiteral("Sol# (clé de fa, 2e octave)");
    QTest::newRow("Si below middle C") << 33 << QStringLiteral("Si (clé de fa, 2e octave)");
    QTest::newRow("middle C") << 34 << QStringLiteral("Do (clé de sol, 1re octave)");
    QTest::newRow("highest Si") << 67 << QStringLiteral("Si (clé de sol, 2e octave)");
}

void TestProgressWords::spellingInWords()
{
    QFETCH(int, index);
    QFETCH(QString, words);
    QCOMPARE(vonel::spellingInWords(index), words);
}

void TestProgressWords::figuresInWords_data()
{
    QTest::addColumn<int>("asked");
    QTest::addColumn<int>("found");
    QTest::addColumn<std::optional<int>>("medianMs");
    QTest::addColumn<QString>("words");
    // The rows show one-decimal rounding (1240 ms gives "1,2"), "trouvée" staying singular for 0
    // and 1, the time dropped when there is no median, and a separate wording when never asked.
    QTest::newRow("some found") << 11 << 4 << std::optional<int>(3800) << QStringLiteral("4 trouvées sur 11, 3,8\u00a0s");
    QTest::newRow("one found, singular") << 1 << 1 << std::optional<int>(1240)
                                         << QStringLiteral("1 trouvée sur 1, 1,2\u00a0s");
    QTest::newRow("none found, no time") << 3 << 0 << std::optional<int>() << QStringLiteral("0 trouvée sur 3");
    QTest::newRow("never asked") << 0 << 0 << std::optional<int>() << QStringLiteral("jamais demandée");
}

void TestProgressWords::figuresInWords()
{
    QFETCH(int, asked);
    QFETCH(int, found);
    QFETCH(std::optional<int>, medianMs);
    QFETCH(QString, words);
    QCOMPARE(vonel::figuresInWords(spellingFigures(asked, found, medianMs), kFrench), words);
}

void TestProgressWords::weakestComeLeastWellReadFirst()
{
    // Never found, then often missed and slow, then always found but slowly; the note
    // found every time quickly is not weak at all.
    QCOMPARE(weakestSpellings(normalFigures(), 5), (std::vector<int>{40, 28, 50}));
    // The count only cuts the ranked list; ProgressFigures{} holds nothing asked, so the list
    // comes back empty.
    QCOMPARE(weakestSpellings(normalFigures(), 2), (std::vector<int>{40, 28}));
    QVERIFY(weakestSpellings(ProgressFigures{}, 5).empty());
}

// Both spellings were never found and have no time; the one asked 7 times ranks ahead of the one
// asked twice.
void TestProgressWords::weakestPrefersMoreAnswersAmongEquals()
{
    ProgressFigures figures;
    figures.spellings[3] = spellingFigures(2, 0, std::nullopt);
    figures.spellings[60] = spellingFigures(7, 0, std::nullopt);
    QCOMPARE(weakestSpellings(figures, 5), (std::vector<int>{60, 3}));
}

// Only three spellings count as weak, so asking for 5 gives 3 lines, each the spelling in words, "
// : ", then its figures in words.
void TestProgressWords::weakestInWordsNamesTheFigures()
{
    const QStringList lines = weakestInWords(normalFigures(), 5, kFrench);
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0], QStringLiteral("Mi (clé de sol, 1re octave) : 0 trouvée sur 4"));
    QCOMPARE(lines[1], QStringLiteral("Sol# (clé de fa, 2e octave) : 4 trouvées sur 11, 3,8\u00a0s"));
}

void TestProgressWords::mostWeightedFollowsTheDrawWeights()
{
    NoteTable table = laidOutTable();
    // Right after BuildNoteTable no weight has been loaded, and mostWeighted must name nothing.
    QVERIFY2(mostWeighted(table, 5).empty(), "weights not loaded yet: nothing to name");
    for (NoteSpelling& spelling : table)
        spelling.Weight = 1;
    table[9].Weight = 100; // "Solb" of the lowest octave, rarely found
    table[50].Weight = 4;
    // After 9 (weight 100) and 50 (weight 4), every other entry weighs 1; the tie goes to the
    // lowest index, 0.
    QCOMPARE(mostWeighted(table, 3), (std::vector<int>{9, 50, 0}));
    const QStringList lines = mostWeightedInWords(table, 2, kFrench);
    // 100 of 100 + 4 + 66 entries.
    QCOMPARE(lines[0], QStringLiteral("Solb (clé de fa, 1re octave) : 58,8\u00a0% des tirages"));
    // 4 of 170 is 2.35 %, shown as "2,4".
    QCOMPARE(lines[1], QStringLiteral("Si (clé de sol, 1re octave) : 2,4\u00a0% des tirages"));
}

void TestProgressWords::readingLevel_data()
{
    QTest::addColumn<int>("asked");
    QTest::addColumn<int>("found");
    QTest::addColumn<std::optional<int>>("medianMs");
    // A level below zero marks rows where readingLevel must return no value; real levels run from
    // 0 to 1.
    QTest::addColumn<double>("level"); // -1: none
    QTest::newRow("never asked") << 0 << 0 << std::optional<int>() << -1.0;
    QTest::newRow("all found quickly") << 8 << 8 << std::optional<int>(1500) << 1.0;
    QTest::newRow("all found at the quick limit") << 8 << 8 << std::optional<int>(2000) << 1.0;
    // All found at 6000 ms and at 9000 ms both give 0.6, so beyond some time slowness lowers the
    // level no further; at or under 2000 ms it costs nothing.
    QTest::newRow("all found slowly") << 8 << 8 << std::optional<int>(6000) << 0.6;
    QTest::newRow("all found very slowly") << 8 << 8 << std::optional<int>(9000) << 0.6;
    QTest::newRow("half found, midway") << 8 << 4 << std::optional<int>(4000) << 0.4;
    QTest::newRow("none found") << 8 << 0 << std::optional<int>() << 0.0;
}

void TestProgressWords::readingLevel()
{
    QFETCH(int, asked);
    QFETCH(int, found);
    QFETCH(std::optional<int>, medianMs);
    QFETCH(double, level);
    const std::optional<double> measured = vonel::readingLevel(spellingFigures(asked, found, medianMs));
    if (level < 0) {
        QVERIFY(!measured);
        return;
    }
    QVERIFY(measured);
    // The level is a computed double, so it is compared within 1e-9; on failure the message shows
    // the measured value.
    QVERIFY2(std::abs(*measured - level) < 1e-9, qPrintable(QString::number(*measured)));
}

// The scale is checked only at its ends and middle: red at 0, green at 1, red and green both above
// blue at 0.5, and a nearly grey colour for no level at all.
void TestProgressWords::colourScaleRunsFromRedToGreen()
{
    const QColor bad = readingColour(0.0);
    const QColor middling = readingColour(0.5);
    const QColor good = readingColour(1.0);
    QVERIFY(bad.red() > 2 * bad.green());
    QVERIFY(good.green() > 2 * good.red());
    QVERIFY(middling.red() > middling.blue() && middling.green() > middling.blue());
    QVERIFY(readingColour(std::nullopt).hsvSaturation() < 20);
    // Every colour stands out on white paper.
    for (double level = 0; level <= 1.0; level += 0.05)
        QVERIFY2(readingColour(level).lightness() < 160, qPrintable(QString::number(level)));
}

void TestProgressWords::staffPlaces_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("treble");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("accidental");
    // The accidental column is an int because the enum is not registered as a meta-type; each
    // value is cast back for the comparison.
    const int none = int(StaffAccidental::None), sharp = int(StaffAccidental::Sharp), flat = int(StaffAccidental::Flat);
    QTest::newRow("lowest Do, second ledger line below") << 0 << false << 0 << -4 << none;
    QTest::newRow("Do# beside it") << 1 << false << 1 << -4 << sharp;
    // A sharp shares its natural's step (Do and Do# both at -4), while a flat takes the step of
    // the note above (Réb at -3). Bass columns equal the index; treble columns restart at 0, index
    // minus 34.
    QTest::newRow("Réb a step higher") << 2 << false << 2 << -3 << flat;
    QTest::newRow("bass Sol on the bottom line") << 27 << false << 27 << 7 << none;
    QTest::newRow("Si above the bass staff") << 33 << false << 33 << 9 << none;
    QTest::newRow("middle C on its ledger line") << 34 << true << 0 << -2 << none;
    QTest::newRow("treble Mi on the bottom line") << 40 << true << 6 << 0 << none;
    QTest::newRow("highest Si") << 67 << true << 33 << 11 << none;
}

void TestProgressWords::staffPlaces()
{
    QFETCH(int, index);
    QFETCH(bool, treble);
    QFETCH(int, column);
    QFETCH(int, step);
    QFETCH(int, accidental);
    const StaffPlace place = vonel::staffPlaces(laidOutTable())[static_cast<size_t>(index)];
    QCOMPARE(place.treble, treble);
    QCOMPARE(place.column, column);
    QCOMPARE(place.step, step);
    QCOMPARE(int(place.accidental), accidental);
}

void TestProgressWords::staffPlacesFollowTheNoteTable()
{
    // Lines twice as far apart and the whole staff lower: the same notes on the same lines.
    StaffGeometry wide = testing::laidOutStaff();
    // The bass lines are spread to twice their usual gap and the low ledger moved 120 lower.
    // Identical steps show that a note's place follows its order in the note table, not its pixel
    // height.
    wide.bassFourthLineY = wide.bassBottomLineY - 240;
    wide.lowLedgerY += 120;
    NoteTable table{};
    BuildNoteTable(table, wide);
    const StaffPlaces places = vonel::staffPlaces(table);
    const StaffPlaces usual = vonel::staffPlaces(laidOutTable());
    for (int i = 0; i < kSpellingCount; ++i)
        QCOMPARE(places[static_cast<size_t>(i)].step, usual[static_cast<size_t>(i)].step);
}

void TestProgressWords::ledgerSteps_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<QList<int>>("ledgers");
    // Ledger lines sit on even steps outside the staff: -2 and lower below, 10 and higher above,
    // and -1 and 9 need none. They are listed from the staff outward, so step -4 gives -2, then
    // -4.
    QTest::newRow("on the second line below") << -4 << QList<int>{-2, -4};
    QTest::newRow("between them") << -3 << QList<int>{-2};
    QTest::newRow("just below the staff") << -1 << QList<int>{};
    QTest::newRow("inside") << 4 << QList<int>{};
    QTest::newRow("just above") << 9 << QList<int>{};
    QTest::newRow("above the first line above") << 11 << QList<int>{10};
}

void TestProgressWords::ledgerSteps()
{
    QFETCH(int, step);
    QFETCH(QList<int>, ledgers);
    const std::vector<int> measured = vonel::ledgerSteps(step);
    // The vector is copied into a QList so that it compares directly with the column's type.
    QCOMPARE(QList<int>(measured.begin(), measured.end()), ledgers);
}

// The tests need no windows, so they run under a core application without a GUI.
QTEST_GUILESS_MAIN(TestProgressWords)
#include "test_progress_words.moc"

// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The weighted draw: weights and draw table built from the score file, the failures that
// leave everything as it was, the draw itself, the reward and the decay.

#include "trainer/note_draw.h"
#include "trainer_test_support.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <deque>
#include <limits>

using namespace vonel;
using namespace vonel::testing;

// Registers Scores with Qt's meta-type system so that data-driven rows can carry it as a QTest
// column.
Q_DECLARE_METATYPE(vonel::Scores)

namespace {

// Extremes of a 32-bit score, used to push weights and totals past what 32 bits can hold.
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int kLowSol = 10; // "Sol" of the lowest octave

// Draw-table runs of one octave with all scores equal, from the lowest "Do" to "Si".
const std::array<int32_t, kSpellingsPerOctave> kEqualScoreRuns{4, 1, 1, 4, 1, 1, 4, 4, 1,
                                                                1, 1, 1, 1, 4, 1, 1, 4};

// True for the spellings whose weight counts four times, six per octave (places 0, 3, 6, 7, 13 and
// 16), read from the equal-score run lengths; the index is first reduced to its place in the
// octave, so spelling 27 is place 10 and counts once.
bool isQuadrupled(int index)
{
    return kEqualScoreRuns[static_cast<size_t>(index % kSpellingsPerOctave)] == 4;
}

// Plays back the given values; past them it notes it and spreads values over [0, 1), so
// that a draw asking for too many still ends.
class ScriptedRandom final : public RandomSource {
public:
    // Values are handed out front to back, each only once.
    explicit ScriptedRandom(std::initializer_list<double> values) : values_(values) {}
    double next() override
    {
        if (values_.empty()) {
            exhausted = true;
            // Past the script, each call adds the same fractional step and keeps the remainder, so
            // the values wander over [0, 1) instead of repeating one the draw might refuse
            // forever.
            spread_ = std::fmod(spread_ + 0.618033988749895, 1.0);
            return spread_;
        }
        const double value = values_.front();
        values_.pop_front();
        return value;
    }
    // Scripted values not yet used; tests read it to count how many values a draw consumed,
    // redraws included.
    qsizetype left() const { return static_cast<qsizetype>(values_.size()); }
    // Set as soon as a value past the script is given; tests check it stays false to show the draw
    // needed no more values than were scripted.
    bool exhausted = false;

private:
    std::deque<double> values_;
    double spread_ = 0;
};

// The value that lands on draw-table entry `index` of a table of `total` entries.
double landOn(int32_t index, int32_t total)
{
    // Middle of the entry's share of [0, 1): for index 4 of 140 it gives 4.5 / 140, about 0.0321,
    // away from both edges of the slot so rounding cannot move it onto entry 3 or 5.
    return (index + 0.5) / total;
}

// Every spelling at `others` except the listed (index, score) pairs; a later pair for the same
// index overwrites an earlier one.
Scores scoresFrom(std::initializer_list<std::pair<int, int32_t>> set, int32_t others = 0)
{
    Scores scores{};
    scores.fill(others);
    for (const auto& [index, score] : set)
        scores[static_cast<size_t>(index)] = score;
    return scores;
}

// A score file in a fresh temporary folder, the named note table and an unloaded draw, which each
// test loads and draws through.
struct Fixture {
    QTemporaryDir dir;
    ScoreFile file{dir.path()};
    NoteTable table = namedNoteTable();
    NoteDraw draw;

    bool load(const Scores& scores, QString* error = nullptr)
    {
        // Writes the scores as the file's exact bytes first, so LoadScores reads them instead of
        // creating a file of zeros; a failed write returns false without trying the build.
        if (!writeBytes(file.path(), ScoreFile::Content(scores)))
            return false;
        // Lets callers pass no error pointer while LoadScores still has somewhere to write its
        // message.
        QString ignored;
        return draw.LoadScores(table, file, error ? error : &ignored);
    }
};

// Everything a failed build must leave alone.
struct DrawState {
    std::array<int32_t, kSpellingCount> scores{};
    std::array<int32_t, kSpellingCount> weights{};
    std::vector<int32_t> entries;
    int32_t total = 0;
    int32_t limit = 0;
    int32_t current = 0;
    int32_t previous = 0;

    // Snapshot through the public accessors only: each spelling's score and weight from the table,
    // every entry below DrawTotal, the limit and the current and previous notes.
    static DrawState of(const Fixture& f)
    {
        DrawState s;
        for (size_t i = 0; i < s.scores.size(); ++i) {
            s.scores[i] = f.table[i].Score;
            s.weights[i] = f.table[i].Weight;
        }
        for (int32_t i = 0; i < f.draw.DrawTotal(); ++i)
            s.entries.push_back(f.draw.Entry(i));
        s.total = f.draw.DrawTotal();
        s.limit = f.draw.ScoreLimit();
        s.current = f.draw.CurrentNote();
        s.previous = f.draw.PreviousNote();
        return s;
    }
    // The defaulted comparison covers every field, entries included, so one changed entry makes
    // two snapshots differ.
    bool operator==(const DrawState&) const = default;
};

} // namespace

class TestNoteDraw : public QObject {
    Q_OBJECT

private slots:
    void startsEmpty();
    void allZeroTable();
    void weightsAndRuns_data();
    void weightsAndRuns();
    void createsMissingFile();
    void fillsToCapacity();
    void refusedBuildChangesNothing_data();
    void refusedBuildChangesNothing();
    void refusalNamesTheFileRead();
    void firstDrawIsNeverSpellingZero();
    void drawsUpToLastEntry();
    void neverTheSameSpellingTwice();
    void frequenciesFollowWeights();
    void drawDecaysScore();
    void reward_data();
    void reward();
    void decay_data();
    void decay();
    void fixedStartRandomSource();
};

void TestNoteDraw::startsEmpty()
{
    const NoteDraw draw;
    QCOMPARE(draw.DrawTotal(), 0);
    QCOMPARE(draw.ScoreLimit(), 0);
    QCOMPARE(draw.CurrentNote(), 0);
    QCOMPARE(draw.PreviousNote(), 0);
    // Any entry of an unloaded draw gives -1, the same answer as an index past the end of a loaded
    // one.
    QCOMPARE(draw.Entry(0), -1);
}

void TestNoteDraw::allZeroTable()
{
    Fixture f;
    QVERIFY(f.load(Scores{}));
    // With every score 0 each weight is 1, or 4 for the quadrupled spellings: 11 + 6 × 4 = 35
    // entries per octave, and four octaves give 140.
    QCOMPARE(f.draw.DrawTotal(), 140);
    // The limit does not depend on the scores: it reads 14706 in each load these tests check.
    QCOMPARE(f.draw.ScoreLimit(), 14706);
    const std::vector<int32_t> firstTen{0, 0, 0, 0, 1, 2, 3, 3, 3, 3};
    for (int32_t i = 0; i < 10; ++i)
        QCOMPARE(f.draw.Entry(i), firstTen[static_cast<size_t>(i)]);
    // Each octave owns 35 consecutive entries.
    for (int octave = 0; octave < kOctaves; ++octave) {
        // Octave n starts at spelling 17 × n and ends at its place 16, a quadrupled spelling.
        QCOMPARE(f.draw.Entry(35 * octave), kSpellingsPerOctave * octave);
        QCOMPARE(f.draw.Entry(35 * octave + 34), kSpellingsPerOctave * octave + 16);
    }
    QCOMPARE(f.draw.Entry(139), 67);
    QCOMPARE(f.draw.Entry(140), -1);
}

void TestNoteDraw::weightsAndRuns_data()
{
    QTest::addColumn<Scores>("scores");
    QTest::addColumn<int>("highest");
    QTest::addColumn<int>("total");

    // Weight = highest - score + 1 (highest at least 0), four times for two-letter names.
    QTest::newRow("all zero") << Scores{} << 0 << 140;
    // Low Sol counts once and sits at the highest score, so it gets weight 1; the 43 other single
    // spellings get 101 and the 24 quadrupled ones 4 × 101 = 404.
    QTest::newRow("low Sol at 100") << scoresFrom({{kLowSol, 100}}) << 100 << 24 * 404 + 43 * 101 + 1;
    // Highest is raised to 0, so each weight is 0 + 5 + 1 = 6: the 24 quadrupled spellings take 24
    // entries each and the 44 single ones 6.
    QTest::newRow("all -5") << scoresFrom({}, -5) << 0 << 24 * 24 + 44 * 6;
    // Spellings 0 and 67 are quadrupled: (3 + 1) × 4 = 16 and (2 + 1) × 4 = 12; the 22 other
    // quadrupled ones get 8, and the 44 single ones, spelling 1 among them, get 2.
    QTest::newRow("mixed, highest negative")
        << scoresFrom({{0, -3}, {1, -1}, {67, -2}}, -1) << 0 << 22 * 8 + 16 + 12 + 44 * 2;
    // Rewards of 20 from 0 stop at 14700, since 14700 + 20 is not below the limit 14706, so this
    // is the widest spread of weights that play starting from zero reaches.
    QTest::newRow("largest the rules give") << scoresFrom({{kLowSol, 14700}}) << 14700
                                            << 24 * 4 * 14701 + 43 * 14701 + 1;
}

void TestNoteDraw::weightsAndRuns()
{
    QFETCH(Scores, scores);
    QFETCH(int, highest);
    QFETCH(int, total);

    Fixture f;
    QVERIFY(f.load(scores));
    QCOMPARE(f.draw.DrawTotal(), total);
    QCOMPARE(f.draw.ScoreLimit(), 14706);

    int32_t position = 0;
    for (int i = 0; i < kSpellingCount; ++i) {
        const NoteSpelling& spelling = f.table[static_cast<size_t>(i)];
        // `position` walks the whole table, so one wrong weight shifts every later check and fails
        // there too.
        const int32_t expected = (highest - scores[static_cast<size_t>(i)] + 1) * (isQuadrupled(i) ? 4 : 1);
        QCOMPARE(spelling.Score, scores[static_cast<size_t>(i)]);
        QCOMPARE(spelling.Weight, expected);
        // The spelling owns exactly entries position .. position + weight - 1.
        QCOMPARE(f.draw.Entry(position), i);
        QCOMPARE(f.draw.Entry(position + expected - 1), i);
        // The entry just before a run must belong to the spelling before, so runs neither overlap
        // nor leave gaps.
        if (position > 0)
            QCOMPARE(f.draw.Entry(position - 1), i - 1);
        position += expected;
    }
    QCOMPARE(position, total);
}

void TestNoteDraw::createsMissingFile()
{
    Fixture f;
    QString error;
    // Nothing was written beforehand: loading creates the file with a zero on each line, then
    // builds the all-zero table.
    QVERIFY2(f.draw.LoadScores(f.table, f.file, &error), qPrintable(error));
    QCOMPARE(readBytes(f.file.path()), QByteArray("0\r\n").repeated(kSpellingCount));
    QCOMPARE(f.draw.DrawTotal(), 140);
}

// The last index, 80,000,000, is the last one a build may write: one entry more is refused.
void TestNoteDraw::fillsToCapacity()
{
    Fixture f;
    // Entries of every spelling but low Sol at score 0: 43 single ones at 1 and 24 quadrupled ones
    // at 4, 139 in all.
    const int32_t others = 43 * 1 + 24 * 4;
    // Low Sol then gets 1 - fits = kLastIndex - 138 entries, and 139 + kLastIndex - 138 =
    // kLastIndex + 1, a table that ends exactly on the last allowed index.
    const int32_t fits = -(NoteDraw::kLastIndex + 1 - others - 1); // low Sol weight = 1 - score
    QString error;
    QVERIFY2(f.load(scoresFrom({{kLowSol, fits}}), &error), qPrintable(error));
    QCOMPARE(f.draw.DrawTotal(), NoteDraw::kLastIndex + 1);
    // Spelling 67 is quadrupled, so it owns the last four entries and spelling 66 ends just before
    // them.
    QCOMPARE(f.draw.Entry(NoteDraw::kLastIndex), 67);
    QCOMPARE(f.draw.Entry(NoteDraw::kLastIndex - 4), 66);
    QCOMPARE(f.draw.ScoreLimit(), 14706);

    // One point lower adds a single entry past the capacity; the message gives the index that
    // entry would need, and the earlier full build must stay.
    QVERIFY(!f.load(scoresFrom({{kLowSol, fits - 1}}), &error));
    QVERIFY2(error.contains(QStringLiteral("80 000 001")), qPrintable(error));
    QCOMPARE(f.draw.DrawTotal(), NoteDraw::kLastIndex + 1);
}

void TestNoteDraw::refusedBuildChangesNothing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");

    // Highest is 1, so spelling 2's weight 1 - kMin + 1 needs more than 32 bits.
    QTest::newRow("room above 32 bits")
        << ScoreFile::Content(scoresFrom({{1, 1}, {2, kMin}})) << QStringLiteral("32 bits");
    // Highest is kMax, so a zero score's weight, kMax + 1, overflows.
    QTest::newRow("weight plus one above 32 bits")
        << ScoreFile::Content(scoresFrom({{1, kMax}})) << QStringLiteral("32 bits");
    // Spelling 0 is quadrupled: its weight 600 000 001 fits in 32 bits, four times it does not.
    QTest::newRow("quadrupled above 32 bits")
        << ScoreFile::Content(scoresFrom({{0, -600'000'000}})) << QStringLiteral("32 bits");
    // Low Sol counts once, so 600 000 001 fits in 32 bits but alone passes the capacity.
    QTest::newRow("beyond the capacity")
        << ScoreFile::Content(scoresFrom({{kLowSol, -600'000'000}})) << QStringLiteral("80 000 001");
    // Highest 10 000 000 gives each other spelling about ten million entries, a quadrupled one
    // about forty million; each fits, their sum does not.
    QTest::newRow("total beyond the capacity")
        << ScoreFile::Content(scoresFrom({{1, 10'000'000}})) << QStringLiteral("80 000 001");
    // The third line is no 32-bit score, so reading fails before any build.
    QTest::newRow("value outside 32 bits")
        << QByteArray("1\r\n2\r\n3000000000\r\n") << QStringLiteral("ligne 3");
}

void TestNoteDraw::refusedBuildChangesNothing()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);

    Fixture f;
    // A real build and draw first, so the snapshot holds a full table, nonzero current and
    // previous notes and entries worth comparing.
    QVERIFY(f.load(scoresFrom({{5, 40}, {20, 60}})));
    ScriptedRandom random{landOn(300, f.draw.DrawTotal())};
    // Highest is 60, so quadrupled spelling 0 weighs 244 (entries 0 to 243) and spelling 1 weighs
    // 61 (244 to 304); entry 300 is spelling 1's.
    QCOMPARE(f.draw.DrawNote(f.table, random), 1);
    // The table now differs from the file, so a refused load that still copied the file's scores
    // in would change the snapshot.
    f.table[7].Score = 123; // changed in memory since the build
    const DrawState before = DrawState::of(f);

    QVERIFY(writeBytes(f.file.path(), bytes));
    QString error;
    QVERIFY(!f.draw.LoadScores(f.table, f.file, &error));
    QVERIFY2(error.contains(QDir::toNativeSeparators(f.file.path())), qPrintable(error));
    QVERIFY2(error.contains(reason), qPrintable(error));
    QVERIFY(DrawState::of(f) == before);
    QCOMPARE(readBytes(f.file.path()), bytes);
}

// Scores read from beside an installed program, which are saved in the data folder: the
// refusal names the file read, not the one that does not exist yet.
void TestNoteDraw::refusalNamesTheFileRead()
{
    QTemporaryDir dir;
    const QString program = dir.filePath(QStringLiteral("program"));
    const QString data = dir.filePath(QStringLiteral("data"));
    QVERIFY(QDir().mkpath(program));
    const QString programFile = QDir(program).filePath(QStringLiteral("Vonel.ini"));
    QVERIFY(writeBytes(programFile, ScoreFile::Content(scoresFrom({{1, 10'000'000}}))));
    // Only the program folder holds a score file; the data folder was never made.
    const ScoreFile file(data, program);

    NoteTable table = namedNoteTable();
    NoteDraw draw;
    QString error;
    QVERIFY(!draw.LoadScores(table, file, &error));
    // The same capacity refusal as in refusedBuildChangesNothing, here for the file read from the
    // program folder.
    QVERIFY2(error.contains(QStringLiteral("80 000 001")), qPrintable(error));
    QVERIFY2(error.contains(QDir::toNativeSeparators(programFile)), qPrintable(error));
    QVERIFY2(!error.contains(QDir::toNativeSeparators(file.path())), qPrintable(error));
}

void TestNoteDraw::firstDrawIsNeverSpellingZero()
{
    Fixture f;
    QVERIFY(f.load(Scores{}));
    // Entries 0 to 3 belong to spelling 0, the previous one at start: drawn again each time.
    ScriptedRandom random{0.0, landOn(3, 140), landOn(4, 140), 0.99};
    QCOMPARE(f.draw.DrawNote(f.table, random), 1);
    // Three values were used: two landed on spelling 0 and were redrawn, the third gave spelling
    // 1, and 0.99 was never needed.
    QCOMPARE(random.left(), 1);
    QVERIFY(!random.exhausted);
    QCOMPARE(f.draw.CurrentNote(), 1);
    // The note just drawn is also the previous note the next draw must avoid.
    QCOMPARE(f.draw.PreviousNote(), 1);

    // Spelling 0 may come once another one was drawn.
    ScriptedRandom again{0.0};
    QCOMPARE(f.draw.DrawNote(f.table, again), 0);
}

void TestNoteDraw::drawsUpToLastEntry()
{
    Fixture f;
    QVERIFY(f.load(scoresFrom({{kLowSol, 14700}})));
    // Largest double below 1: it must land on the last entry, spelling 67's, not one past the
    // table.
    ScriptedRandom random{std::nextafter(1.0, 0.0)};
    QCOMPARE(f.draw.DrawNote(f.table, random), 67);
    // The previous note is 0 at start, so 67 is taken without a redraw.
    QVERIFY(!random.exhausted);
}

// One spelling owns nearly all entries, so the draw must keep refusing it after it came.
void TestNoteDraw::neverTheSameSpellingTwice()
{
    Fixture f;
    QVERIFY(f.load(scoresFrom({{0, 0}}, 14700)));
    // Spelling 0 weighs (14700 + 1) × 4 = 58804 of 58940 entries, more than 99 percent.
    QVERIFY(f.table[0].Weight * 100 > f.draw.DrawTotal() * 99);
    const auto random = makeFixedStartRandomSource();
    int32_t previous = f.draw.PreviousNote();
    int zeros = 0;
    for (int i = 0; i < 20000; ++i) {
        const int32_t note = f.draw.DrawNote(f.table, *random);
        QVERIFY(note >= 0 && note < kSpellingCount);
        if (note == previous)
            QFAIL(qPrintable(QStringLiteral("draw %1 repeats spelling %2").arg(i).arg(note)));
        zeros += note == 0 ? 1 : 0;
        previous = note;
    }
    // Spelling 0 can come at most every other draw, so 10000 times in 20000; it is refused only
    // right after itself, so nearly every allowed draw takes it.
    QVERIFY2(zeros > 9900 && zeros <= 10000, qPrintable(QString::number(zeros))); // nearly every other draw
}

// With no repeat allowed, spelling c comes with the frequency w(W - w) / sum over all of
// w(W - w), W being DrawTotal: the steady state of "draw by weight, redraw the previous".
void TestNoteDraw::frequenciesFollowWeights()
{
    Fixture f;
    Scores scores{};
    for (int i = 0; i < kSpellingCount; ++i)
        scores[static_cast<size_t>(i)] = (i * 37) % 300;
    QVERIFY(f.load(scores));
    const double total = f.draw.DrawTotal();
    std::array<double, kSpellingCount> expected{};
    double sum = 0;
    for (int i = 0; i < kSpellingCount; ++i) {
        const double w = f.table[static_cast<size_t>(i)].Weight;
        expected[static_cast<size_t>(i)] = w * (total - w);
        sum += expected[static_cast<size_t>(i)];
    }

    constexpr int kDraws = 300000;
    std::array<int, kSpellingCount> counts{};
    const auto random = makeFixedStartRandomSource();
    for (int i = 0; i < kDraws; ++i)
        ++counts[static_cast<size_t>(f.draw.DrawNote(f.table, *random))];

    for (int i = 0; i < kSpellingCount; ++i) {
        const double p = expected[static_cast<size_t>(i)] / sum;
        const double mean = kDraws * p;
        // Binomial standard deviation of a count with chance p over kDraws draws.
        const double spread = std::sqrt(kDraws * p * (1 - p));
        const int count = counts[static_cast<size_t>(i)];
        // Five deviations plus one lets rare spellings pass with their small counts, while a wrong
        // steady-state formula still moves common ones far out.
        QVERIFY2(std::abs(count - mean) < 5 * spread + 1,
                 qPrintable(QStringLiteral("spelling %1: %2 draws, %3 expected").arg(i).arg(count).arg(mean)));
    }
}

void TestNoteDraw::drawDecaysScore()
{
    Fixture f;
    QVERIFY(f.load(Scores{}));
    // Scores changed after the build, so the weights stay those of the all-zero load.
    f.table[1].Score = 14717;
    f.table[2].Score = 14716;
    const std::array<int32_t, kSpellingCount> weights = [&] {
        std::array<int32_t, kSpellingCount> w{};
        for (size_t i = 0; i < w.size(); ++i)
            w[i] = f.table[i].Weight;
        return w;
    }();

    // In the all-zero table entries 4 and 5 hold spellings 1 and 2.
    ScriptedRandom random{landOn(4, 140), landOn(5, 140)};
    QCOMPARE(f.draw.DrawNote(f.table, random), 1);
    // A drawn score above limit + 10 = 14716 loses 10 at the draw: 14717 becomes 14707.
    QCOMPARE(f.table[1].Score, 14707);
    QCOMPARE(f.table[2].Score, 14716); // not drawn yet
    QCOMPARE(f.draw.DrawNote(f.table, random), 2);
    // Drawn at exactly 14716, the score is left as it is.
    QCOMPARE(f.table[2].Score, 14716);
    QCOMPARE(f.table[1].Score, 14707);
    for (size_t i = 0; i < weights.size(); ++i)
        QCOMPARE(f.table[i].Weight, weights[i]); // no rebuild after a decay
    QCOMPARE(f.draw.Entry(4), 1);
}

void TestNoteDraw::reward_data()
{
    QTest::addColumn<int>("score");
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("rewarded");

    // Read from the rows: a score gains 20 when the result stays below the limit, otherwise it is
    // kept; 14685 + 20 = 14705 is below 14706, while 14686 + 20 = 14706 is not.
    QTest::newRow("new note") << 0 << 14706 << 20;
    QTest::newRow("last step") << 14680 << 14706 << 14700;
    QTest::newRow("just below the edge") << 14685 << 14706 << 14705;
    QTest::newRow("at the edge") << 14686 << 14706 << 14686;
    QTest::newRow("at the top") << 14700 << 14706 << 14700;
    // kMax + 20 would overflow 32 bits; the score stays as it is.
    QTest::newRow("hand-edited high") << kMax << 14706 << kMax;
    QTest::newRow("hand-edited low") << kMin << 14706 << kMin + 20;
    // With limit 0, as before any load, -21 + 20 = -1 is still below it.
    QTest::newRow("nothing loaded") << -21 << 0 << -1;
}

void TestNoteDraw::reward()
{
    QFETCH(int, score);
    QFETCH(int, limit);
    QFETCH(int, rewarded);
    QCOMPARE(rewardedScore(score, limit), rewarded);
}

void TestNoteDraw::decay_data()
{
    QTest::addColumn<int>("score");
    QTest::addColumn<int>("decayed");

    // Only scores above limit + 10 = 14716 lose 10; scores at or below it, down to kMin, keep
    // their value.
    QTest::newRow("above the edge") << 14717 << 14707;
    QTest::newRow("at the edge") << 14716 << 14716;
    QTest::newRow("top of the rules") << 14700 << 14700;
    QTest::newRow("hand-edited high") << kMax << kMax - 10;
    QTest::newRow("hand-edited low") << kMin << kMin;
}

void TestNoteDraw::decay()
{
    QFETCH(int, score);
    QFETCH(int, decayed);
    QCOMPARE(decayedScore(score, 14706), decayed);
}

void TestNoteDraw::fixedStartRandomSource()
{
    // Two fresh sources must give identical sequences, all in [0, 1), reaching within 0.001 of
    // both ends over 100000 values.
    const auto first = makeFixedStartRandomSource();
    const auto second = makeFixedStartRandomSource();
    double lowest = 1;
    double highest = 0;
    for (int i = 0; i < 100000; ++i) {
        const double r = first->next();
        QCOMPARE(second->next(), r); // the same sequence at every start
        QVERIFY(r >= 0.0 && r < 1.0);
        lowest = std::min(lowest, r);
        highest = std::max(highest, r);
    }
    QVERIFY(lowest < 0.001 && highest > 0.999);
}

QTEST_GUILESS_MAIN(TestNoteDraw)
#include "test_note_draw.moc"

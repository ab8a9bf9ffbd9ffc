// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The score file: the reading rules, the line ends, the bytes written, creation when
// missing, the failures, and a save that survives being killed.

#include "trainer/leading_number.h"
#include "trainer/score_file.h"
#include "trainer_test_support.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>
#include <limits>
#include <sys/resource.h>

// Registers Scores with Qt's meta-type system so that data-driven rows can carry it as a QTest
// column.
Q_DECLARE_METATYPE(vonel::Scores)

using namespace vonel;
using namespace vonel::testing;

namespace {

// Prefilled into score arrays, so a refused read that left every entry at this value shows nothing
// was half-read.
constexpr int32_t kSentinel = 777;
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// One "0" and CR LF per spelling, 3 bytes each.
QByteArray zeroFile()
{
    return QByteArray("0\r\n").repeated(kSpellingCount);
}

// SaveScores takes a whole table, so the scores go into the named one.
NoteTable tableWithScores(const Scores& scores)
{
    NoteTable table = namedNoteTable();
    for (size_t i = 0; i < scores.size(); ++i)
        table[i].Score = scores[i];
    return table;
}

// Lowers this process's file size limit for its lifetime: writes past it fail with EFBIG,
// as on a full disk, and unlike permission bits this stops root too.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        // Keeps the current limits so the destructor can put them back.
        getrlimit(RLIMIT_FSIZE, &saved_);
        // By default SIGXFSZ ends the process when a write passes the limit; ignored, the write
        // returns an error instead, as on a full disk.
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = saved_;
        // Only the soft limit is lowered, leaving the hard one so the saved value can be set back.
        lowered.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit()
    {
        // Puts the limit and the signal handler back so later tests write normally.
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
};

} // namespace

class TestScoreFile : public QObject {
    Q_OBJECT

private slots:
    void readsOneLine_data();
    void readsOneLine();
    void leadingNumberValue_data();
    void leadingNumberValue();
    void lineEnds_data();
    void lineEnds();
    void surplusLinesAreDroppedAtSave();
    void writesDecimalLinesWithCrLf_data();
    void writesDecimalLinesWithCrLf();
    void createsMissingFileWithZeros();
    void folderThatCannotHoldFiles();
    void existingFileThatCannotBeOpenedIsKept();
    void failedSaveKeepsOldFile();
    void failedCreationLeavesNoFile();
    void standardFolders();
    void saveSurvivesKill();
};

// Each row is the first line of a file whose second line is "5": the score it gives, or
// false in `ok` when it must be refused.
void TestScoreFile::readsOneLine_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("score");

    // Halves round to the even neighbour: 12.5 to 12, 13.5 to 14.
    QTest::newRow("half to even, down") << QByteArray("12.5") << true << 12;
    QTest::newRow("half to even, up") << QByteArray("13.5") << true << 14;
    QTest::newRow("negative half to even") << QByteArray("-2.5") << true << -2;
    QTest::newRow("negative integer") << QByteArray("-7") << true << -7;
    // Text with no number reads 0 and is accepted, as is an empty line.
    QTest::newRow("letters") << QByteArray("abc") << true << 0;
    QTest::newRow("empty") << QByteArray("") << true << 0;
    QTest::newRow("leading blanks") << QByteArray("  42") << true << 42;
    QTest::newRow("exponent E") << QByteArray("3E2") << true << 300;
    QTest::newRow("exponent D") << QByteArray("2.5D1") << true << 25;
    // 25 × 10^-1 = 2.5, which rounds to even 2.
    QTest::newRow("lower-case negative exponent") << QByteArray("25d-1") << true << 2;
    QTest::newRow("exponent without digits") << QByteArray("3E") << true << 3;
    QTest::newRow("trailing letters") << QByteArray("17xyz") << true << 17;
    // Reading stops at the comma and keeps the 1 before it.
    QTest::newRow("comma is no separator") << QByteArray("1,5") << true << 1;
    // Blanks and tabs between digits are skipped, so the digits join.
    QTest::newRow("blank inside digits") << QByteArray("1 000") << true << 1000;
    QTest::newRow("tab inside digits") << QByteArray("4\t2") << true << 42;
    QTest::newRow("blank after sign") << QByteArray("- 7") << true << -7;
    QTest::newRow("plus sign") << QByteArray("+8") << true << 8;
    QTest::newRow("second full stop") << QByteArray("1.2.3") << true << 1;
    // 0.6 rounds to 1.
    QTest::newRow("fraction only") << QByteArray(".6") << true << 1;
    QTest::newRow("hexadecimal") << QByteArray("&H1F") << true << 31;
    QTest::newRow("hexadecimal, lower case") << QByteArray("&h1f") << true << 31;
    QTest::newRow("octal") << QByteArray("&O17") << true << 15;
    // 8 is no octal digit, so only the 7 is read.
    QTest::newRow("octal stops at 8") << QByteArray("&O78") << true << 7;
    // An ampersand followed by neither H nor O reads 0.
    QTest::newRow("ampersand alone") << QByteArray("&X1") << true << 0;
    QTest::newRow("highest") << QByteArray("2147483647") << true << kMax;
    QTest::newRow("lowest") << QByteArray("-2147483648") << true << kMin;
    // Rounding comes before the range check: 2147483647.4 rounds down inside the range, while
    // 2147483647.5 rounds to even 2147483648 and is refused.
    QTest::newRow("rounds down to highest") << QByteArray("2147483647.4") << true << kMax;
    QTest::newRow("half rounds even to lowest") << QByteArray("-2147483648.5") << true << kMin;
    QTest::newRow("tiny") << QByteArray("1E-999") << true << 0;
    QTest::newRow("above highest") << QByteArray("2147483648") << false << 0;
    QTest::newRow("half rounds even above highest") << QByteArray("2147483647.5") << false << 0;
    QTest::newRow("below lowest") << QByteArray("-2147483649") << false << 0;
    // 1E10 is a plain double but far above the 32-bit range.
    QTest::newRow("exponent too large") << QByteArray("1E10") << false << 0;
    QTest::newRow("beyond double range") << QByteArray("1E999") << false << 0;
    // Hexadecimal reads as unsigned, 4294967295, not as -1, so it is out of range.
    QTest::newRow("hexadecimal too large") << QByteArray("&HFFFFFFFF") << false << 0;
}

void TestScoreFile::readsOneLine()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, ok);
    QFETCH(int, score);

    QTemporaryDir dir;
    const ScoreFile file(dir.path());
    // A second line of 5 shows reading goes on after the tested line; the spellings without a line
    // read 0.
    const QByteArray bytes = line + "\r\n5\r\n";
    QVERIFY(writeBytes(file.path(), bytes));

    Scores scores = filledScores(kSentinel);
    QString error;
    QCOMPARE(file.readScores(scores, &error), ok);
    if (ok) {
        QCOMPARE(scores[0], score);
        QCOMPARE(scores[1], 5);
        QCOMPARE(scores[2], 0);
        QVERIFY(error.isEmpty());
    } else {
        QCOMPARE(scores, filledScores(kSentinel)); // nothing half-read
        QVERIFY2(error.contains(QDir::toNativeSeparators(file.path())), qPrintable(error));
        // The refused line is named by its number, here the first.
        QVERIFY2(error.contains(QStringLiteral("ligne 1")), qPrintable(error));
    }
    QCOMPARE(readBytes(file.path()), bytes); // reading never writes
}

// Values the rounding of a score would hide; the countdown reads numbers the same way.
void TestScoreFile::leadingNumberValue_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");

    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("fraction") << QStringLiteral("2.5") << 2.5;
    QTest::newRow("no integer part") << QStringLiteral("+.5") << 0.5;
    // Blanks are skipped anywhere in the number, the exponent included: 12.5 × 10 = 125.
    QTest::newRow("blanks everywhere") << QStringLiteral(" 1 2 . 5 E 1") << 125.0;
    QTest::newRow("line feed and tab") << QStringLiteral("\n\t7") << 7.0;
    QTest::newRow("negative exponent") << QStringLiteral("-2.5e-1") << -0.25;
    // An exponent sign with no digits after it adds nothing, leaving 4.
    QTest::newRow("exponent sign without digits") << QStringLiteral("4E+x") << 4.0;
    QTest::newRow("decimal comma") << QStringLiteral("4,93") << 4.0;
    QTest::newRow("full stop alone") << QStringLiteral(".") << 0.0;
    QTest::newRow("sign alone") << QStringLiteral("-") << 0.0;
    QTest::newRow("exponent alone") << QStringLiteral("e5") << 0.0;
    // A sign before the ampersand stops the read at 0.
    QTest::newRow("sign before hexadecimal") << QStringLiteral("-&H10") << 0.0;
    QTest::newRow("hexadecimal without digits") << QStringLiteral("&H") << 0.0;
    // No wrap to a negative value: the digits read as an unsigned number.
    QTest::newRow("large hexadecimal") << QStringLiteral("&HFFFFFFFF") << 4294967295.0;
    QTest::newRow("octal") << QStringLiteral("&o777") << 511.0;
    // Only ASCII digits count.
    QTest::newRow("arabic-indic digit") << QStringLiteral("\u0663") << 0.0;
    QTest::newRow("overflow") << QStringLiteral("1e400") << inf;
    QTest::newRow("negative overflow") << QStringLiteral("-1e400") << -inf;
    QTest::newRow("underflow") << QStringLiteral("1e-400") << 0.0;
    // A 401-digit mantissa is already infinite before the exponent -10 could bring it back.
    QTest::newRow("large mantissa, negative exponent") << QStringLiteral("1") + QString(400, u'0') + QStringLiteral("e-10") << inf;
    // Zero stays zero whatever the exponent, even one far beyond 64 bits.
    QTest::newRow("huge exponent of zero") << QStringLiteral("0e99999999999999999999") << 0.0;
}

void TestScoreFile::leadingNumberValue()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QCOMPARE(readLeadingNumber(text), value);
}

void TestScoreFile::lineEnds_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<int>>("firstScores"); // the others read 0

    QTest::newRow("CR LF") << QByteArray("1\r\n2\r\n3\r\n") << QList<int>{1, 2, 3};
    QTest::newRow("CR alone") << QByteArray("1\r2\r3\r") << QList<int>{1, 2, 3};
    QTest::newRow("LF alone") << QByteArray("1\n2\n3\n") << QList<int>{1, 2, 3};
    QTest::newRow("no end on last line") << QByteArray("1\r\n2\r\n3") << QList<int>{1, 2, 3};
    QTest::newRow("LF alone, no end on last line") << QByteArray("1\n2\n3") << QList<int>{1, 2, 3};
    // Once a CR has been seen, a lone LF is dropped instead of ending a line, so 2 and 3 join into
    // 23.
    QTest::newRow("LF inside a CR file is ignored") << QByteArray("1\r\n2\n3\r4") << QList<int>{1, 23, 4};
    QTest::newRow("stray LFs in a CR LF file") << QByteArray("1\r\n\n2\r\n3\n\r4\r\n")
                                               << QList<int>{1, 2, 3, 4};
    // LFs end lines only until the first CR: 1 and 2 are separate lines, then 3 and 4 join into
    // 34.
    QTest::newRow("LF lines until the first CR") << QByteArray("1\n2\r\n3\n4") << QList<int>{1, 2, 34};
    QTest::newRow("empty line") << QByteArray("1\r\n\r\n3\r\n") << QList<int>{1, 0, 3};
    QTest::newRow("blank line") << QByteArray("1\r\n \t \r\n3\r\n") << QList<int>{1, 0, 3};
    // An LF right after a CR LF makes no empty line, so 3 is the second score.
    QTest::newRow("LF after CR LF belongs to no line") << QByteArray("1\r\n\n3") << QList<int>{1, 3};
    // An empty file is accepted with every score 0, and it is not rewritten (see the last check
    // below).
    QTest::newRow("empty file") << QByteArray() << QList<int>{};

    // 10000 blanks come before the first digit, so the line is longer than one read.
    QByteArray longLine(10000, ' ');
    longLine += "9\r\n8";
    QTest::newRow("line longer than a read") << longLine << QList<int>{9, 8};
}

void TestScoreFile::lineEnds()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QList<int>, firstScores);

    QTemporaryDir dir;
    const ScoreFile file(dir.path());
    QVERIFY(writeBytes(file.path(), bytes));

    Scores expected{};
    for (qsizetype i = 0; i < firstScores.size(); ++i)
        expected[static_cast<size_t>(i)] = firstScores[i];
    Scores scores = filledScores(kSentinel);
    QString error;
    QVERIFY2(file.readScores(scores, &error), qPrintable(error));
    QCOMPARE(scores, expected);
    QCOMPARE(readBytes(file.path()), bytes); // a short file is not completed on disk
}

void TestScoreFile::surplusLinesAreDroppedAtSave()
{
    QTemporaryDir dir;
    const ScoreFile file(dir.path());
    std::vector<int32_t> seventy;
    // Seventy lines, two more than there are spellings.
    for (int32_t i = 1; i <= 70; ++i)
        seventy.push_back(i * 10);
    QVERIFY(writeBytes(file.path(), scoreLines(seventy)));

    Scores scores{};
    QString error;
    QVERIFY2(file.readScores(scores, &error), qPrintable(error));
    QCOMPARE(scores[0], 10);
    // Lines past the last spelling are ignored: spelling 67 reads the 68th line, 680.
    QCOMPARE(scores[67], 680);

    QVERIFY2(file.SaveScores(tableWithScores(scores), &error), qPrintable(error));
    // Saving writes one line per spelling only, so the 69th and 70th lines are gone.
    seventy.resize(kSpellingCount);
    QCOMPARE(readBytes(file.path()), scoreLines(seventy));
}

void TestScoreFile::writesDecimalLinesWithCrLf_data()
{
    QTest::addColumn<Scores>("scores");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("zeros") << Scores{} << zeroFile();

    Scores mixed{};
    mixed[0] = -10;
    mixed[1] = 0;
    mixed[2] = 14700;
    mixed[66] = kMax;
    mixed[67] = kMin;
    QTest::newRow("negatives and extremes")
        << mixed
        << QByteArray("-10\r\n0\r\n14700\r\n") + QByteArray("0\r\n").repeated(63) +
               QByteArray("2147483647\r\n-2147483648\r\n");
}

void TestScoreFile::writesDecimalLinesWithCrLf()
{
    QFETCH(Scores, scores);
    QFETCH(QByteArray, bytes);

    QTemporaryDir dir;
    const ScoreFile file(dir.path());
    // An old file of 3200 bytes, far longer than the new content, checks that saving replaces it
    // rather than writing over its start.
    QVERIFY(writeBytes(file.path(), QByteArray("a much longer previous content\r\n").repeated(100)));
    QString error;
    QVERIFY2(file.SaveScores(tableWithScores(scores), &error), qPrintable(error));
    QCOMPARE(readBytes(file.path()), bytes);

    Scores readBack{};
    QVERIFY2(file.readScores(readBack, &error), qPrintable(error));
    // What was written reads back as the same scores.
    QCOMPARE(readBack, scores);
}

void TestScoreFile::createsMissingFileWithZeros()
{
    QTemporaryDir dir;
    const ScoreFile file(dir.path());
    // The file is Vonel.ini in the folder given.
    QCOMPARE(file.path(), dir.filePath(QStringLiteral("Vonel.ini")));

    Scores scores = filledScores(kSentinel);
    QString error;
    QVERIFY2(file.readScores(scores, &error), qPrintable(error));
    QCOMPARE(scores, Scores{});
    const QByteArray bytes = readBytes(file.path());
    // 68 lines of three bytes each.
    QCOMPARE(bytes.size(), 204);
    QCOMPARE(bytes, zeroFile());
    // No temporary file is left beside it, hidden ones included.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Vonel.ini"});
}

// A folder under a regular file cannot exist: creating a file there fails with "not a
// directory" for every user, root included, where permission bits would not stop root.
void TestScoreFile::folderThatCannotHoldFiles()
{
    QTemporaryDir dir;
    const QString plainFile = dir.filePath(QStringLiteral("plain"));
    QVERIFY(writeBytes(plainFile, "not a folder"));
    // The folder given is a regular file.
    const ScoreFile file(plainFile);

    Scores scores = filledScores(kSentinel);
    QString error;
    QVERIFY(!file.readScores(scores, &error));
    QCOMPARE(scores, filledScores(kSentinel));
    QVERIFY2(error.contains(QDir::toNativeSeparators(file.path())), qPrintable(error));
    QVERIFY2(error.contains(QStringLiteral("ne peut pas être créé")), qPrintable(error));

    error.clear();
    QVERIFY(!file.SaveScores(namedNoteTable(), &error));
    QVERIFY2(error.contains(QDir::toNativeSeparators(file.path())), qPrintable(error));
    QVERIFY2(error.contains(QStringLiteral("n'ont pas pu être enregistrés")), qPrintable(error));
    // The plain file standing where the folder should be is untouched.
    QCOMPARE(readBytes(plainFile), QByteArray("not a folder"));
}

// Only a missing file is created: one that exists but cannot be opened (here a folder in its
// place) is reported and kept, never replaced by zeros.
void TestScoreFile::existingFileThatCannotBeOpenedIsKept()
{
    QTemporaryDir dir;
    const ScoreFile file(dir.path());
    // A folder named like the score file stands where the file should be.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Vonel.ini")));
    QVERIFY(writeBytes(dir.filePath(QStringLiteral("Vonel.ini/inside")), "kept"));

    Scores scores = filledScores(kSentinel);
    QString error;
    QVERIFY(!file.readScores(scores, &error));
    QCOMPARE(scores, filledScores(kSentinel));
    QVERIFY2(error.contains(QDir::toNativeSeparators(file.path())), qPrintable(error));
    QVERIFY2(error.contains(QStringLiteral("ne peut pas être lu")), qPrintable(error));
    // The folder and what is inside it are untouched.
    QCOMPARE(readBytes(dir.filePath(QStringLiteral("Vonel.ini/inside"))), QByteArray("kept"));
}

void TestScoreFile::failedSaveKeepsOldFile()
{
    QTemporaryDir dir;
    const ScoreFile file(dir.path());
    const QByteArray old = scoreLines({1, 2, 3});
    QVERIFY(writeBytes(file.path(), old));

    bool saved = true;
    QString error;
    {
        const FileSizeLimit limit(100); // the new content takes 884 bytes
        // kMin on every line makes each 13 bytes with its CR LF, so 68 × 13 = 884, far past the
        // 100 allowed.
        saved = file.SaveScores(tableWithScores(filledScores(kMin)), &error);
    }
    QVERIFY(!saved);
    QVERIFY2(error.contains(QDir::toNativeSeparators(file.path())), qPrintable(error));
    QVERIFY2(error.contains(QStringLiteral("n'a pas été modifié")), qPrintable(error));
    // The old content stays byte for byte.
    QCOMPARE(readBytes(file.path()), old);
    // No partly written file is left next to it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Vonel.ini"});
}

void TestScoreFile::failedCreationLeavesNoFile()
{
    QTemporaryDir dir;
    const ScoreFile file(dir.path());
    Scores scores = filledScores(kSentinel);
    bool read = true;
    QString error;
    {
        const FileSizeLimit limit(100); // the new file takes 204 bytes
        // The file is missing, so reading tries to create it with zeros, and the creation passes
        // the limit.
        read = file.readScores(scores, &error);
    }
    QVERIFY(!read);
    QCOMPARE(scores, filledScores(kSentinel));
    QVERIFY2(error.contains(QStringLiteral("ne peut pas être créé")), qPrintable(error));
    // Not even an empty or partial file remains.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
}

// The two folders the rule chooses from: the program's own and the user's data folder.
void TestScoreFile::standardFolders()
{
    QCOMPARE(ScoreFile::dataFolder(), QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    QCOMPARE(ScoreFile::programFolder(), QCoreApplication::applicationDirPath());
}

// A child saves two contents in turn as fast as it can and is killed at random moments while
// it does: the file must always be one of the two, whole.
void TestScoreFile::saveSurvivesKill()
{
    QTemporaryDir dir;
    const ScoreFile file(dir.path());
    Scores small{};
    Scores large{};
    for (int i = 0; i < kSpellingCount; ++i) {
        small[static_cast<size_t>(i)] = i;
        large[static_cast<size_t>(i)] = kMin + i;
    }
    // The same two contents the score_saver helper alternates between; kMin makes the lines of the
    // large one longer, so a half-written file matches neither.
    const QByteArray smallBytes = ScoreFile::Content(small);
    const QByteArray largeBytes = ScoreFile::Content(large);
    // The file holds a whole content before the first saver starts.
    QVERIFY(writeBytes(file.path(), smallBytes));

    QRandomGenerator random(20240611); // the same moments at every run
    QElapsedTimer elapsed;
    elapsed.start();
    int kills = 0;
    qsizetype saves = 0;
    bool sawSmall = false;
    bool sawLarge = false;
    // Stops after 200 kills or 20 seconds, whichever comes first; at least 100 are required below.
    while (kills < 200 && elapsed.elapsed() < 20000) {
        QProcess saver;
        saver.start(QStringLiteral(SCORE_SAVER_PATH), {dir.path()});
        QVERIFY2(saver.waitForStarted(), qPrintable(saver.errorString()));
        // From its first completed save on, however long the process took to start on a
        // busy machine, the saver is in its loop: the kill lands among saves.
        QVERIFY2(saver.waitForReadyRead(10000), saver.readAllStandardError().constData());
        // The kill comes 0 to 15 ms after the first save, at a random point among the following
        // ones.
        QThread::usleep(random.bounded(0u, 15000u));
        saver.kill();
        QVERIFY(saver.waitForFinished());
        // A killed process ends in CrashExit; a normal exit would mean the saver stopped on an
        // error, whose text is shown.
        QVERIFY2(saver.exitStatus() == QProcess::CrashExit, saver.readAllStandardError().constData());
        ++kills;
        // Each run saved at least once before the kill, so saves > kills needs some run that saved
        // more than once.
        saves += saver.readAllStandardOutput().count("saved");

        const QByteArray bytes = readBytes(file.path());
        QVERIFY2(bytes == smallBytes || bytes == largeBytes,
                 qPrintable(QStringLiteral("kill %1 left %2 bytes").arg(kills).arg(bytes.size())));
        sawSmall = sawSmall || bytes == smallBytes;
        sawLarge = sawLarge || bytes == largeBytes;
    }
    qInfo("%d kills, %lld completed saves, %lld ms", kills, static_cast<long long>(saves),
          static_cast<long long>(elapsed.elapsed()));
    // Fewer kills would mean the saver took too long to start for the check to mean much.
    QVERIFY(kills >= 100);
    QVERIFY(saves > kills); // the kills did land among saves
    QVERIFY(sawSmall && sawLarge);
}

QTEST_GUILESS_MAIN(TestScoreFile)
#include "test_score_file.moc"

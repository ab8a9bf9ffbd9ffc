// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Where the scores come from and what can stand in their place: text encodings, files that
// are not score files, things that are not files at all, the folder rule, and the reason
// given when a file cannot be written.

#include "trainer/file_failure.h"
#include "trainer/folder_access.h"
#include "trainer/score_file.h"
#include "trainer/score_reader.h"
#include "trainer_test_support.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStringEncoder>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

Q_DECLARE_METATYPE(vonel::Scores)

// Where a score file is: beside the program, in the user's data folder, or nowhere yet.
enum class Place { Nowhere, Program, Data };
Q_DECLARE_METATYPE(Place)

using namespace vonel;
using namespace vonel::testing;

namespace {

constexpr int32_t kSentinel = 777;

const QString kNotScores = QStringLiteral("n'est pas un fichier de scores");

QByteArray encoded(QStringConverter::Encoding encoding, const QString& text)
{
    QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
    return encoder.encode(text);
}

Scores firstScores(std::initializer_list<int32_t> values)
{
    Scores scores{};
    size_t i = 0;
    for (const int32_t value : values)
        scores[i++] = value;
    return scores;
}

// Makes a folder that this user really cannot write, as long as it lives: without write
// permission for a user, immutable for root (whom permissions do not stop).
class ReadOnlyFolder {
public:
    ReadOnlyFolder() = default;
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;
    ~ReadOnlyFolder()
    {
        if (folder_.isEmpty())
            return;
        if (::geteuid() == 0)
            setImmutable(folder_, false);
        else
            QFile(folder_).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    // False when nothing stops this user from writing there (root on a file system without
    // the immutable flag, or without the right to set it).
    bool make(const QString& folder)
    {
        folder_ = folder;
        const bool made = ::geteuid() == 0
                              ? setImmutable(folder, true)
                              : QFile(folder).setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        QFile trial(QDir(folder).filePath(QStringLiteral("trial")));
        if (made && !trial.open(QIODevice::WriteOnly))
            return true;
        trial.remove();
        return false;
    }

private:
    static bool setImmutable(const QString& folder, bool immutable)
    {
        const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = immutable ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return done;
    }

    QString folder_;
};

} // namespace

class TestScoreSources : public QObject {
    Q_OBJECT

private slots:
    void decodesByteOrderMarks_data();
    void decodesByteOrderMarks();
    void refusesWhatIsNoScoreFile_data();
    void refusesWhatIsNoScoreFile();
    void readsOnlyRegularFiles_data();
    void readsOnlyRegularFiles();
    void followsLinksToRegularFiles();
    void failureReasons_data();
    void failureReasons();
    void saveNamesTheRealCause_data();
    void saveNamesTheRealCause();
    void readOnlyFileIsNotAFullDisk();
    void replaceableFolders_data();
    void replaceableFolders();
    void folderRule_data();
    void folderRule();
    void neitherFolderTakesTheFile();
    void systemProgramFolders_data();
    void systemProgramFolders();
    void installedProgramKeepsScoresInTheDataFolder();
    void saveToAFolderThatCannotBeMade();
    void unreadableProgramFileIsReported();
    void logsOnlyWhenAskedTo();
    void logsTheFolderChosen();
};

void TestScoreSources::decodesByteOrderMarks_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Scores>("scores");

    const QString text = QStringLiteral("12\r\n-3\r\n45.5\r\n");
    const Scores expected = firstScores({12, -3, 46});
    QTest::newRow("UTF-16 LE") << encoded(QStringConverter::Utf16LE, text) << expected;
    QTest::newRow("UTF-16 BE") << encoded(QStringConverter::Utf16BE, text) << expected;
    QTest::newRow("UTF-8") << encoded(QStringConverter::Utf8, text) << expected;
    QTest::newRow("UTF-16 LE, LF lines") << encoded(QStringConverter::Utf16LE, QStringLiteral("7\n8\n9"))
                                         << firstScores({7, 8, 9});
    QTest::newRow("UTF-16 LE, odd last byte") << encoded(QStringConverter::Utf16LE, QStringLiteral("5\r\n6")) + 'x'
                                              << firstScores({5, 6});
    QTest::newRow("UTF-16 LE, BOM alone") << QByteArray("\xff\xfe") << Scores{};
    QTest::newRow("no BOM stays as it was") << QByteArray("\xff\xfe" "1\r\n2\r\n").mid(2) << firstScores({1, 2});
    QTest::newRow("Latin-1 text without BOM") << QByteArray("\xe9" "3\r\n4\r\n") << firstScores({0, 4});
}

// A file a user saved as UTF-16 or UTF-8 with a byte-order mark reads as its text says.
void TestScoreSources::decodesByteOrderMarks()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Scores, scores);

    QTemporaryDir dir;
    const ScoreFile file(dir.path());
    QVERIFY(writeBytes(file.path(), bytes));
    Scores read = filledScores(kSentinel);
    QString error;
    QVERIFY2(file.readScores(read, &error), qPrintable(error));
    QCOMPARE(read, scores);
    QCOMPARE(readBytes(file.path()), bytes); // reading never writes
}

void TestScoreSources::refusesWhatIsNoScoreFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");

    QTest::newRow("UTF-16 without BOM") << encoded(QStringConverter::Utf16LE, QStringLiteral("1\r\n2\r\n")).mid(2)
                                        << QStringLiteral("octets nuls");
    QTest::newRow("NUL after the 68th line") << QByteArray("1\r\n").repeated(70) + QByteArray(1, '\0')
                                             << QStringLiteral("octets nuls");
    QTest::newRow("UTF-16 holding a NUL character") << encoded(QStringConverter::Utf16BE, QStringView(u"1\r\n\0\r\n", 5).toString())
                                                    << QStringLiteral("octets nuls");
    QTest::newRow("a picture") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << QStringLiteral("octets nuls");
    QTest::newRow("over 1 MiB") << QByteArray("1\r\n").repeated(349526) // 1 048 578 bytes
                                << QStringLiteral("1 Mio");
}

// Such a file is reported and kept whole: nothing is read from it, nothing written.
void TestScoreSources::refusesWhatIsNoScoreFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);

    QTemporaryDir dir;
    const ScoreFile file(dir.path());
    QVERIFY(writeBytes(file.path(), bytes));
    Scores read = filledScores(kSentinel);
    QString error;
    QVERIFY(!file.readScores(read, &error));
    QCOMPARE(read, filledScores(kSentinel));
    QVERIFY2(error.contains(QDir::toNativeSeparators(file.path())), qPrintable(error));
    QVERIFY2(error.contains(kNotScores), qPrintable(error));
    QVERIFY2(error.contains(reason), qPrintable(error));
    QCOMPARE(readBytes(file.path()), bytes);
}

void TestScoreSources::readsOnlyRegularFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("named pipe") << "fifo";
    QTest::newRow("link to /dev/zero") << "zero";
    QTest::newRow("link to /dev/null") << "null";
    QTest::newRow("link to a named pipe") << "fifo-link";
}

// A named pipe would wait for a writer forever, /dev/zero would fill the memory: both are
// refused at once, and left where they are.
void TestScoreSources::readsOnlyRegularFiles()
{
    QFETCH(QString, kind);

    QTemporaryDir dir;
    const ScoreFile file(dir.path());
    const QByteArray path = QFile::encodeName(file.path());
    if (kind == QLatin1String("fifo")) {
        QCOMPARE(::mkfifo(path.constData(), 0644), 0);
    } else if (kind == QLatin1String("fifo-link")) {
        const QByteArray pipe = QFile::encodeName(dir.filePath(QStringLiteral("pipe")));
        QCOMPARE(::mkfifo(pipe.constData(), 0644), 0);
        QVERIFY(QFile::link(QString::fromLocal8Bit(pipe), file.path()));
    } else {
        QVERIFY(QFile::link(QStringLiteral("/dev/") + kind, file.path()));
    }

    QElapsedTimer elapsed;
    elapsed.start();
    Scores read = filledScores(kSentinel);
    QString error;
    QVERIFY(!file.readScores(read, &error));
    QVERIFY(elapsed.elapsed() < 5000);
    QCOMPARE(read, filledScores(kSentinel));
    QVERIFY2(error.contains(QDir::toNativeSeparators(file.path())), qPrintable(error));
    QVERIFY2(error.contains(kNotScores), qPrintable(error));

    QFileInfo info(file.path());
    QVERIFY(info.exists() || info.isSymLink());
    QCOMPARE(info.isFile(), false); // still the pipe or the link, not replaced by a file
}

void TestScoreSources::followsLinksToRegularFiles()
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("elsewhere.ini"));
    QVERIFY(writeBytes(target, scoreLines({4, 5})));
    const ScoreFile file(dir.path());
    QVERIFY(QFile::link(target, file.path()));
    Scores read{};
    QString error;
    QVERIFY2(file.readScores(read, &error), qPrintable(error));
    QCOMPARE(read, firstScores({4, 5}));
}

void TestScoreSources::failureReasons_data()
{
    QTest::addColumn<int>("deviceError");
    QTest::addColumn<int>("systemError");
    QTest::addColumn<QString>("reason");

    const int open = QFileDevice::OpenError;
    const int write = QFileDevice::WriteError;
    const int rename = QFileDevice::RenameError;
    QTest::newRow("no permission to create") << open << EACCES << "vous n'avez pas le droit";
    QTest::newRow("operation not permitted") << rename << EPERM << "vous n'avez pas le droit";
    QTest::newRow("read-only existing file") << write << EACCES << "vous n'avez pas le droit";
    QTest::newRow("disk full on write") << write << ENOSPC << "le disque est plein";
    QTest::newRow("disk full on open") << open << ENOSPC << "le disque est plein";
    QTest::newRow("quota") << write << EDQUOT << "quota";
    QTest::newRow("file too large") << write << EFBIG << "taille";
    QTest::newRow("folder missing") << open << ENOENT << "le dossier n'existe pas";
    QTest::newRow("path through a file") << open << ENOTDIR << "n'est pas un dossier";
    QTest::newRow("read-only disk") << open << EROFS << "lecture seule";
    QTest::newRow("input-output error") << write << EIO << "entrée-sortie";
    QTest::newRow("a folder in the way") << rename << EISDIR << "un dossier";
    QTest::newRow("write, cause unknown") << write << 0 << "l'écriture a échoué";
    QTest::newRow("rename, cause unknown") << rename << 0 << "ne peut pas être remplacé";
    QTest::newRow("open, cause unknown") << open << 0 << "ne peut pas être ouvert";
    QTest::newRow("resources") << int(QFileDevice::ResourceError) << 0 << "ressources";
    QTest::newRow("read") << int(QFileDevice::ReadError) << 0 << "la lecture a échoué";
}

// Each cause has its own words; "disque plein" is said only when the disk is full.
void TestScoreSources::failureReasons()
{
    QFETCH(int, deviceError);
    QFETCH(int, systemError);
    QFETCH(QString, reason);

    const QString text = fileFailureReason(static_cast<QFileDevice::FileError>(deviceError), systemError);
    QVERIFY2(text.contains(reason), qPrintable(text));
    if (systemError != ENOSPC)
        QVERIFY2(!text.contains(QStringLiteral("plein")), qPrintable(text));
    if (systemError != 0) // the system's own words follow, in brackets
        QVERIFY2(text.endsWith(QLatin1Char(')')) && text.contains(qt_error_string(systemError)), qPrintable(text));
}

void TestScoreSources::saveNamesTheRealCause_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<QString>("reason");
    QTest::newRow("folder missing") << "missing" << "le dossier n'existe pas";
    QTest::newRow("folder is a file") << "file" << "n'est pas un dossier";
    QTest::newRow("a folder in the file's place") << "folder" << "un dossier";
}

// Real failures, of kinds that stop root as well as a user.
void TestScoreSources::saveNamesTheRealCause()
{
    QFETCH(QString, situation);
    QFETCH(QString, reason);

    QTemporaryDir dir;
    QString folder = dir.filePath(QStringLiteral("scores"));
    if (situation == QLatin1String("file")) {
        QVERIFY(writeBytes(dir.filePath(QStringLiteral("plain")), "x"));
        folder = dir.filePath(QStringLiteral("plain/scores"));
    } else if (situation == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/Vonel.ini/inside")));
    }
    const ScoreFile file(folder);
    QString error;
    const bool saved = file.SaveScores(namedNoteTable(), &error);
    QVERIFY(!saved);
    QVERIFY2(error.contains(QStringLiteral("n'ont pas pu être enregistrés")), qPrintable(error));
    QVERIFY2(error.contains(reason), qPrintable(error));
    QVERIFY2(!error.contains(QStringLiteral("plein")), qPrintable(error));
}

// The case users met: a file they may not write. Root may write any file, so this runs for
// other users only; the table above covers the words.
void TestScoreSources::readOnlyFileIsNotAFullDisk()
{
    if (::geteuid() == 0)
        QSKIP("root may write a read-only file");
    QTemporaryDir dir;
    const ScoreFile file(dir.path());
    const QByteArray old = scoreLines({1, 2, 3});
    QVERIFY(writeBytes(file.path(), old));
    QVERIFY(QFile(file.path()).setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    QString error;
    QVERIFY(!file.SaveScores(namedNoteTable(), &error));
    QVERIFY2(error.contains(QStringLiteral("vous n'avez pas le droit")), qPrintable(error));
    QVERIFY2(!error.contains(QStringLiteral("plein")), qPrintable(error));
    QCOMPARE(readBytes(file.path()), old);
}

void TestScoreSources::replaceableFolders_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<bool>("replaceable");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a folder of one's own") << "writable" << true << QString();
    QTest::newRow("a read-only folder") << "read-only" << false << "vous n'avez pas le droit";
    QTest::newRow("a missing folder") << "missing" << false << "le dossier n'existe pas";
    QTest::newRow("a file in the folder's place") << "file" << false << "n'est pas un dossier";
}

// Whether a file can be replaced in a folder is found by trying, and leaves nothing behind.
void TestScoreSources::replaceableFolders()
{
    QFETCH(QString, situation);
    QFETCH(bool, replaceable);
    QFETCH(QString, reason);

    QTemporaryDir dir;
    QString folder = dir.filePath(QStringLiteral("folder"));
    if (situation == QLatin1String("file"))
        QVERIFY(writeBytes(folder, "x"));
    else if (situation != QLatin1String("missing"))
        QVERIFY(QDir().mkpath(folder));
    ReadOnlyFolder readOnly;
    if (situation == QLatin1String("read-only") && !readOnly.make(folder))
        QSKIP("no way to make a folder this user cannot write");

    QString why;
    QCOMPARE(canReplaceFileIn(folder, &why), replaceable);
    QVERIFY2(why.contains(reason), qPrintable(why));
    if (situation != QLatin1String("file"))
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{});
}

void TestScoreSources::folderRule_data()
{
    QTest::addColumn<bool>("programWritable");
    QTest::addColumn<bool>("inProgram");
    QTest::addColumn<bool>("inData");
    QTest::addColumn<Place>("readFrom"); // Nowhere: created with zero scores where it is saved
    QTest::addColumn<Place>("savedIn");

    QTest::newRow("beside a writable program, data folder empty")
        << true << true << false << Place::Program << Place::Program;
    QTest::newRow("beside a writable program, data folder too")
        << true << true << true << Place::Program << Place::Program;
    QTest::newRow("writable program folder without one, data folder's")
        << true << false << true << Place::Data << Place::Data;
    QTest::newRow("neither: created beside a writable program")
        << true << false << false << Place::Nowhere << Place::Program;
    QTest::newRow("installed program's, read until the first save")
        << false << true << false << Place::Program << Place::Data;
    QTest::newRow("installed program's and the data folder's")
        << false << true << true << Place::Data << Place::Data;
    QTest::newRow("installed program without one, data folder's")
        << false << false << true << Place::Data << Place::Data;
    QTest::newRow("neither: created in the data folder beside an installed program")
        << false << false << false << Place::Nowhere << Place::Data;
}

void TestScoreSources::systemProgramFolders_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("system");
    QTest::newRow("/usr/bin") << QStringLiteral("/usr/bin") << true;
    QTest::newRow("/usr/local/bin") << QStringLiteral("/usr/local/bin") << true;
    QTest::newRow("/usr/games") << QStringLiteral("/usr/games") << true;
    QTest::newRow("/bin") << QStringLiteral("/bin") << true;
    QTest::newRow("/usr itself") << QStringLiteral("/usr") << true;
    QTest::newRow("a user's copy") << QStringLiteral("/home/ana/vonel") << false;
    QTest::newRow("a name that only starts alike") << QStringLiteral("/usrx/bin") << false;
    QTest::newRow("a build folder") << QStringLiteral("/tmp/vonel/build/app") << false;
}

void TestScoreSources::systemProgramFolders()
{
    QFETCH(QString, folder);
    QFETCH(bool, system);
    QCOMPARE(isSystemProgramFolder(folder), system);
}

// Root can write in /usr/bin: an installed program run by root must still not make its
// score file there.
void TestScoreSources::installedProgramKeepsScoresInTheDataFolder()
{
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("home/.local/share/Vonel"));
    const QString systemFile = QStringLiteral("/usr/bin/Vonel.ini");
    const bool heldBefore = QFileInfo::exists(systemFile);

    const ScoreFile file = ScoreFile::locate(QStringLiteral("/usr/bin"), data);
    QCOMPARE(file.path(), QDir(data).filePath(QStringLiteral("Vonel.ini")));
    Scores scores = filledScores(kSentinel);
    QString error;
    QVERIFY2(file.readScores(scores, &error), qPrintable(error));
    NoteTable table = namedNoteTable();
    QVERIFY2(file.SaveScores(table, &error), qPrintable(error));
    QVERIFY(QFileInfo::exists(file.path()));
    QCOMPARE(QFileInfo::exists(systemFile), heldBefore);
}

// Which file is read and which one is saved, by what the two folders hold and whether the
// program's folder takes a file; the scores read after the save are the saved ones.
void TestScoreSources::folderRule()
{
    QFETCH(bool, programWritable);
    QFETCH(bool, inProgram);
    QFETCH(bool, inData);
    QFETCH(Place, readFrom);
    QFETCH(Place, savedIn);

    QTemporaryDir dir;
    const QString program = dir.filePath(QStringLiteral("program"));
    const QString data = dir.filePath(QStringLiteral("home/.local/share/Vonel"));
    QVERIFY(QDir().mkpath(program));
    const QString programFile = QDir(program).filePath(QStringLiteral("Vonel.ini"));
    const QString dataFile = QDir(data).filePath(QStringLiteral("Vonel.ini"));
    const QByteArray programBytes = scoreLines({2, 2});
    const QByteArray dataBytes = scoreLines({1, 1});
    if (inProgram)
        QVERIFY(writeBytes(programFile, programBytes));
    if (inData) {
        QVERIFY(QDir().mkpath(data));
        QVERIFY(writeBytes(dataFile, dataBytes));
    }
    ReadOnlyFolder installed; // what the folder of an installed program is
    if (!programWritable && !installed.make(program))
        QSKIP("no way to make a folder this user cannot write");

    const ScoreFile file = ScoreFile::locate(program, data);
    Scores scores = filledScores(kSentinel);
    QString error;
    QVERIFY2(file.readScores(scores, &error), qPrintable(error));
    const Scores expected = readFrom == Place::Program ? firstScores({2, 2})
                            : readFrom == Place::Data  ? firstScores({1, 1})
                                                       : Scores{};
    QCOMPARE(scores, expected);
    const QString savedFile = savedIn == Place::Program ? programFile : dataFile;
    QCOMPARE(file.path(), savedFile);

    NoteTable table = namedNoteTable();
    table[0].Score = 42;
    QVERIFY2(file.SaveScores(table, &error), qPrintable(error));
    QCOMPARE(readBytes(savedFile).left(4), QByteArray("42\r\n"));
    // The other folder's file is never written, nor one made there.
    const QString otherFile = savedIn == Place::Program ? dataFile : programFile;
    const bool otherHeld = savedIn == Place::Program ? inData : inProgram;
    if (otherHeld)
        QCOMPARE(readBytes(otherFile), savedIn == Place::Program ? dataBytes : programBytes);
    else
        QVERIFY(!QFileInfo::exists(otherFile));

    // The next read, by this run or the next one, takes what was saved.
    QVERIFY2(file.readScores(scores, &error), qPrintable(error));
    QCOMPARE(scores[0], 42);
    Scores nextRun{};
    QVERIFY2(ScoreFile::locate(program, data).readScores(nextRun, &error), qPrintable(error));
    QCOMPARE(nextRun[0], 42);
}

// A read-only home beside an installed program: the message says what stops each folder,
// never that a folder does not exist.
void TestScoreSources::neitherFolderTakesTheFile()
{
    QTemporaryDir dir;
    const QString program = dir.filePath(QStringLiteral("program"));
    const QString home = dir.filePath(QStringLiteral("home"));
    const QString data = home + QStringLiteral("/.local/share/Vonel");
    QVERIFY(QDir().mkpath(program));
    QVERIFY(QDir().mkpath(home));
    ReadOnlyFolder installed;
    ReadOnlyFolder readOnlyHome;
    if (!installed.make(program) || !readOnlyHome.make(home))
        QSKIP("no way to make a folder this user cannot write");

    const ScoreFile file = ScoreFile::locate(program, data);
    Scores scores = filledScores(kSentinel);
    QString error;
    QVERIFY(!file.readScores(scores, &error));
    QCOMPARE(scores, filledScores(kSentinel));
    QVERIFY2(error.contains(QStringLiteral("ne peut pas être créé")), qPrintable(error));
    QVERIFY2(error.contains(QDir::toNativeSeparators(data)), qPrintable(error));
    QVERIFY2(error.contains(QDir::toNativeSeparators(program)), qPrintable(error));
    QVERIFY2(error.count(QStringLiteral("vous n'avez pas le droit")) == 2, qPrintable(error));
    QVERIFY2(!error.contains(QStringLiteral("n'existe pas")), qPrintable(error));
}

// An installed program's file is read, but the read-only home takes no save: the message
// says why the data folder cannot be made, not only that it does not exist.
void TestScoreSources::saveToAFolderThatCannotBeMade()
{
    QTemporaryDir dir;
    const QString program = dir.filePath(QStringLiteral("program"));
    const QString home = dir.filePath(QStringLiteral("home"));
    const QString data = home + QStringLiteral("/.local/share/Vonel");
    QVERIFY(QDir().mkpath(program));
    QVERIFY(QDir().mkpath(home));
    QVERIFY(writeBytes(QDir(program).filePath(QStringLiteral("Vonel.ini")), scoreLines({3, 4})));
    ReadOnlyFolder installed;
    ReadOnlyFolder readOnlyHome;
    if (!installed.make(program) || !readOnlyHome.make(home))
        QSKIP("no way to make a folder this user cannot write");

    const ScoreFile file = ScoreFile::locate(program, data);
    Scores scores{};
    QString error;
    QVERIFY2(file.readScores(scores, &error), qPrintable(error));
    QCOMPARE(scores, firstScores({3, 4}));
    QVERIFY(!file.SaveScores(namedNoteTable(), &error));
    QVERIFY2(error.contains(QStringLiteral("n'ont pas pu être enregistrés")), qPrintable(error));
    QVERIFY2(error.contains(QStringLiteral("n'existe pas et ne peut pas être créé, vous n'avez pas le droit")),
             qPrintable(error));
}

// A score file in the program's folder that cannot be read is reported, not passed over for
// zeros in the data folder.
void TestScoreSources::unreadableProgramFileIsReported()
{
    QTemporaryDir dir;
    const QString program = dir.filePath(QStringLiteral("program"));
    const QString data = dir.filePath(QStringLiteral("share/Vonel"));
    QVERIFY(QDir().mkpath(program));
    const QString programFile = QDir(program).filePath(QStringLiteral("Vonel.ini"));
    const QByteArray bytes = encoded(QStringConverter::Utf16LE, QStringLiteral("1\r\n")).mid(2);
    QVERIFY(writeBytes(programFile, bytes));

    const ScoreFile file = ScoreFile::locate(program, data);
    Scores scores = filledScores(kSentinel);
    QString error;
    QVERIFY(!file.readScores(scores, &error));
    QVERIFY2(error.contains(QDir::toNativeSeparators(programFile)), qPrintable(error));
    QVERIFY2(error.contains(kNotScores), qPrintable(error));
    QCOMPARE(scores, filledScores(kSentinel));
    QCOMPARE(readBytes(programFile), bytes);
    QVERIFY(!QFileInfo::exists(QDir(data).filePath(QStringLiteral("Vonel.ini"))));
}

namespace {
QStringList* capturedMessages = nullptr;
void captureMessage(QtMsgType, const QMessageLogContext& context, const QString& message)
{
    capturedMessages->append(QString::fromLatin1(context.category) + QLatin1Char(' ') + message);
}
} // namespace

// Silent by default, even for failures; the logging rules show which file was read, created
// or saved, and each failure.
void TestScoreSources::logsOnlyWhenAskedTo()
{
    QTemporaryDir dir;
    const ScoreFile file(dir.path());
    QStringList messages;
    capturedMessages = &messages;
    const QtMessageHandler previous = qInstallMessageHandler(captureMessage);
    const auto run = [&] {
        QFile::remove(file.path());
        Scores scores{};
        QString error;
        file.readScores(scores, &error); // created, then read
        file.SaveScores(namedNoteTable(), &error); // saved
        writeBytes(file.path(), QByteArray("1\0", 2));
        file.readScores(scores, &error); // not a score file
    };
    QLoggingCategory::setFilterRules(QString());
    run();
    const QStringList silent = messages;
    messages.clear();
    QLoggingCategory::setFilterRules(QStringLiteral("vonel.scores=true"));
    run();
    QLoggingCategory::setFilterRules(QString());
    qInstallMessageHandler(previous);
    capturedMessages = nullptr;

    QCOMPARE(silent, QStringList());
    QCOMPARE(messages.size(), 4);
    const QString path = file.path();
    QCOMPARE(messages[0], QStringLiteral("vonel.scores created ") + path);
    QCOMPARE(messages[1], QStringLiteral("vonel.scores read ") + path);
    QCOMPARE(messages[2], QStringLiteral("vonel.scores saved ") + path);
    QVERIFY2(messages[3].startsWith(QStringLiteral("vonel.scores ")) && messages[3].contains(kNotScores)
                 && messages[3].contains(path),
             qPrintable(messages[3]));
}

// Which folder the rule chose, and why, for a maintainer who asks.
void TestScoreSources::logsTheFolderChosen()
{
    QTemporaryDir dir;
    const QString program = dir.filePath(QStringLiteral("program"));
    const QString data = dir.filePath(QStringLiteral("data"));
    QVERIFY(QDir().mkpath(program));
    QStringList messages;
    capturedMessages = &messages;
    const QtMessageHandler previous = qInstallMessageHandler(captureMessage);
    ScoreFile::locate(program, data); // silent
    QLoggingCategory::setFilterRules(QStringLiteral("vonel.scores=true"));
    ScoreFile::locate(program, data);
    QLoggingCategory::setFilterRules(QString());
    qInstallMessageHandler(previous);
    capturedMessages = nullptr;

    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages[0].startsWith(QStringLiteral("vonel.scores ")) && messages[0].contains(QStringLiteral("beside the program"))
                 && messages[0].contains(program),
             qPrintable(messages[0]));
}

QTEST_GUILESS_MAIN(TestScoreSources)
#include "test_score_sources.moc"

// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "trainer/score_file.h"

#include "trainer/file_failure.h"
#include "trainer/folder_access.h"
#include "trainer/score_log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace vonel {

namespace {

const QString kFileName = QStringLiteral("Vonel.ini");

void setError(QString* error, const QString& message)
{
    qCWarning(lcScores).noquote() << message;
    if (error)
        *error = message;
}

QString cannotRead(const QString& path, const QString& reason)
{
    return QStringLiteral("Le fichier des scores « %1 » ne peut pas être lu : %2.")
        .arg(QDir::toNativeSeparators(path), reason);
}

QString notScores(const QString& path, const QString& reason)
{
    return QStringLiteral("Le fichier « %1 » n'est pas un fichier de scores : %2. Il n'a pas été modifié.")
        .arg(QDir::toNativeSeparators(path), reason);
}

// Writes to a temporary file beside `path` and renames it over `path` only once it is
// complete and on disk, so the old content survives a failure, a kill or a full disk.
bool writeAtomically(const QString& path, const QByteArray& content, QString* reason)
{
    QSaveFile file(path);
    const auto fail = [&](int systemError) {
        *reason = fileFailureReason(file.error(), systemError, file.errorString());
        file.cancelWriting();
        return false;
    };
    // Unbuffered, so that a short write shows here: a buffered one can lose the shortfall of
    // its final flush and let commit() put a truncated file in place.
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        int systemError = errno;
        const QFileInfo existing(path);
        // QSaveFile refuses these two itself, before any system call fails.
        if (systemError == 0 && existing.isDir())
            systemError = EISDIR;
        else if (systemError == 0 && existing.exists() && !existing.isWritable())
            systemError = EACCES;
        return fail(systemError);
    }
    errno = 0;
    const qint64 written = file.write(content);
    if (written != content.size())
        return fail(errno);
#ifdef Q_OS_UNIX
    // The rename must not reach the disk before the content does.
    if (::fsync(file.handle()) != 0)
        return fail(errno);
#endif
    errno = 0;
    if (!file.commit()) {
        *reason = fileFailureReason(file.error(), errno, file.errorString());
        return false;
    }
    return true;
}

enum class Opening { Opened, Missing, NotAFile, Failed };

// What a path that is not a regular file is, in French.
QString kindOf(unsigned mode)
{
#ifdef Q_OS_UNIX
    if (S_ISFIFO(mode))
        return QStringLiteral("c'est un tube nommé, pas un fichier ordinaire");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("c'est un périphérique, pas un fichier ordinaire");
    if (S_ISSOCK(mode))
        return QStringLiteral("c'est une socket, pas un fichier ordinaire");
#endif
    Q_UNUSED(mode);
    return QStringLiteral("ce n'est pas un fichier ordinaire");
}

// Opens `path` for reading if it is a regular file, links followed. A named pipe or a device
// is never opened for reading: one would wait for a writer, the other never end.
Opening openRegularFile(const QString& path, QFile& file, QString* reason)
{
#ifdef Q_OS_UNIX
    // Without O_NONBLOCK, opening a named pipe waits for a writer; the checks go on the
    // opened file itself, so that nothing can be swapped in between.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int systemError = errno;
        if (systemError == ENOENT || systemError == ENOTDIR)
            return Opening::Missing; // the folder's absence shows when the file is created
        *reason = fileFailureReason(QFileDevice::OpenError, systemError);
        return Opening::Failed;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        *reason = fileFailureReason(QFileDevice::OpenError, errno);
        ::close(fd);
        return Opening::Failed;
    }
    if (S_ISDIR(status.st_mode)) {
        *reason = QStringLiteral("c'est un dossier");
        ::close(fd);
        return Opening::Failed;
    }
    if (!S_ISREG(status.st_mode)) {
        *reason = kindOf(status.st_mode);
        ::close(fd);
        return Opening::NotAFile;
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        *reason = fileFailureReason(file.error(), 0, file.errorString());
        ::close(fd);
        return Opening::Failed;
    }
    return Opening::Opened;
#else
    const QFileInfo info(path);
    if (!info.exists())
        return Opening::Missing;
    if (info.isDir()) {
        *reason = QStringLiteral("c'est un dossier");
        return Opening::Failed;
    }
    if (!info.isFile()) {
        *reason = kindOf(0);
        return Opening::NotAFile;
    }
    file.setFileName(path);
    errno = 0;
    if (!file.open(QIODevice::ReadOnly)) {
        *reason = fileFailureReason(file.error(), errno, file.errorString());
        return Opening::Failed;
    }
    return Opening::Opened;
#endif
}

// Reads at most one byte more than a score file may hold: enough to tell it is too large.
bool readBounded(QFile& file, QByteArray& bytes, QString* reason)
{
    bytes.clear();
    char buffer[64 * 1024];
    while (bytes.size() <= kMaxScoreFileBytes) {
        errno = 0;
        const qint64 wanted = std::min<qint64>(sizeof buffer, kMaxScoreFileBytes + 1 - bytes.size());
        const qint64 count = file.read(buffer, wanted);
        if (count < 0) {
            *reason = fileFailureReason(QFileDevice::ReadError, errno, file.errorString());
            return false;
        }
        if (count == 0)
            break;
        bytes.append(buffer, count);
    }
    return true;
}

// Makes the file's folder when it is missing (the user's data folder, before the first file
// goes there); on failure `reason` says why, for a message about the file.
bool makeFileFolder(const QString& folder, QString* reason)
{
    QString cause;
    if (makeFolder(folder, &cause))
        return true;
    *reason = QStringLiteral("son dossier « %1 » ne peut pas être créé, %2").arg(QDir::toNativeSeparators(folder), cause);
    return false;
}

// Whether the closest folder above a missing `folder` that exists would take a new entry
// (making the folder needs no more); `cause` says why not.
bool folderCouldBeMade(const QString& folder, QString* cause)
{
    QString above = QFileInfo(folder).absolutePath();
    while (!QFileInfo(above).isDir() && !QDir(above).isRoot())
        above = QFileInfo(above).absolutePath();
    return canReplaceFileIn(above, cause);
}

// The file cannot be made in its folder, nor, when there is one, in the folder read from
// while that one holds none (the program's own, which takes no file).
QString cannotCreate(const QString& path, const QString& reason, const QString& otherFolder)
{
    QString message = QStringLiteral("Le fichier des scores « %1 » ne peut pas être créé : %2.")
                          .arg(QDir::toNativeSeparators(path), reason);
    QString otherReason;
    if (!otherFolder.isEmpty() && !canReplaceFileIn(otherFolder, &otherReason))
        message += QStringLiteral(" Le dossier du programme « %1 » ne peut pas le recevoir non plus : %2.")
                       .arg(QDir::toNativeSeparators(otherFolder), otherReason);
    return message;
}

bool fileExists(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink(); // a broken link is still something in the way
}

} // namespace

ScoreFile::ScoreFile(QString folder, QString fallbackFolder)
    : folder_(std::move(folder)), fallbackFolder_(std::move(fallbackFolder))
{
}

ScoreFile ScoreFile::locate(const QString& programFolder, const QString& dataFolder)
{
    const auto shown = [](const QString& folder) { return QDir::toNativeSeparators(folder); };
    QString refusal;
    if (isSystemProgramFolder(programFolder))
        refusal = QStringLiteral("c'est un dossier de programmes du système");
    if (!refusal.isEmpty() || !canReplaceFileIn(programFolder, &refusal)) {
        qCInfo(lcScores).noquote() << "the program's folder" << shown(programFolder) << "takes no file (" + refusal
                                          + "): scores saved in the data folder" << shown(dataFolder)
                                   << "and read from the program's folder while the data folder holds none";
        return ScoreFile(dataFolder, programFolder);
    }
    if (fileExists(QDir(programFolder).filePath(kFileName))) {
        qCInfo(lcScores).noquote() << "scores read and saved beside the program, in" << shown(programFolder);
        return ScoreFile(programFolder);
    }
    if (fileExists(QDir(dataFolder).filePath(kFileName))) {
        qCInfo(lcScores).noquote() << "scores read and saved in the data folder" << shown(dataFolder)
                                   << "where an earlier run saved them; none beside the program in"
                                   << shown(programFolder);
        return ScoreFile(dataFolder);
    }
    qCInfo(lcScores).noquote() << "no score file yet: created beside the program, in" << shown(programFolder);
    return ScoreFile(programFolder);
}

ScoreFile ScoreFile::standard()
{
    return locate(programFolder(), dataFolder());
}

QString ScoreFile::programFolder()
{
    return QCoreApplication::applicationDirPath();
}

QString ScoreFile::dataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString ScoreFile::path() const
{
    return QDir(folder_).filePath(kFileName);
}

QString ScoreFile::readPath() const
{
    if (fallbackFolder_.isEmpty() || fileExists(path()))
        return path();
    const QString fallback = QDir(fallbackFolder_).filePath(kFileName);
    return fileExists(fallback) ? fallback : path();
}

QByteArray ScoreFile::Content(const Scores& scores)
{
    QByteArray content;
    for (const int32_t score : scores)
        content += QByteArray::number(score) + "\r\n";
    return content;
}

bool ScoreFile::readScores(Scores& scores, QString* error) const
{
    const QString filePath = readPath();
    QFile file;
    QString reason;
    Opening opening = openRegularFile(filePath, file, &reason);
    if (opening == Opening::Missing) {
        // Only a missing file is created: one that exists but cannot be opened keeps its scores.
        if (!makeFileFolder(folder_, &reason) || !writeAtomically(filePath, Content(Scores{}), &reason)) {
            setError(error, cannotCreate(filePath, reason, fallbackFolder_));
            return false;
        }
        qCInfo(lcScores).noquote() << "created" << filePath;
        opening = openRegularFile(filePath, file, &reason);
    }
    switch (opening) {
    case Opening::Opened:
        break;
    case Opening::NotAFile:
        setError(error, notScores(filePath, reason));
        return false;
    case Opening::Missing: // gone again at once
        reason = fileFailureReason(QFileDevice::OpenError, ENOENT);
        [[fallthrough]];
    case Opening::Failed:
        setError(error, cannotRead(filePath, reason));
        return false;
    }

    if (filePath != path()) {
        QString cause; // for the save to come: the fallback folder is never written
        if (!makeFolder(folder_, &cause))
            qCWarning(lcScores).noquote() << "the folder" << folder_ << "cannot be made:" << cause;
    }

    QByteArray bytes;
    if (!readBounded(file, bytes, &reason)) {
        setError(error, cannotRead(filePath, reason));
        return false;
    }
    const ScoreReading reading = readScoreBytes(bytes, scores);
    switch (reading.outcome) {
    case ScoreReading::Outcome::Read:
        qCInfo(lcScores).noquote() << "read" << filePath;
        return true;
    case ScoreReading::Outcome::NotScores:
        setError(error, notScores(filePath, reading.reason));
        return false;
    case ScoreReading::Outcome::OutOfRange:
        break;
    }
    setError(error, cannotRead(filePath, reading.reason));
    return false;
}

bool ScoreFile::SaveScores(const NoteTable& table, QString* error) const
{
    Scores scores{};
    for (size_t i = 0; i < scores.size(); ++i)
        scores[i] = table[i].Score;
    QString reason;
    if (!writeAtomically(path(), Content(scores), &reason)) {
        if (QString cause; !QFileInfo(folder_).exists() && !folderCouldBeMade(folder_, &cause))
            reason = QStringLiteral("son dossier « %1 » n'existe pas et ne peut pas être créé, %2")
                         .arg(QDir::toNativeSeparators(folder_), cause);
        setError(error, QStringLiteral("Les scores n'ont pas pu être enregistrés dans le fichier "
                                       "« %1 » : %2. Le fichier n'a pas été modifié.")
                            .arg(QDir::toNativeSeparators(path()), reason));
        return false;
    }
    qCInfo(lcScores).noquote() << "saved" << path();
    return true;
}

} // namespace vonel

#include "trainer/score_file.h"

#include "trainer/leading_number.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <cerrno>
#include <cmath>
#include <limits>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace vonel {

namespace {

const QString kFileName = QStringLiteral("Vonel.ini");

// A line longer than this is still read whole; only its quotation in a message is cut.
constexpr qsizetype kQuotedLineLength = 40;

void setError(QString* error, const QString& message)
{
    if (error)
        *error = message;
}

// What went wrong with a file, in French, with the system's own words in brackets.
QString reasonOf(const QFileDevice& file)
{
    QString reason;
    switch (file.error()) {
    case QFileDevice::OpenError:
        reason = QStringLiteral("il ne peut pas être ouvert");
        break;
    case QFileDevice::ReadError:
        reason = QStringLiteral("la lecture a échoué");
        break;
    case QFileDevice::WriteError:
    case QFileDevice::ResizeError:
        reason = QStringLiteral("l'écriture a échoué (disque plein ?)");
        break;
    case QFileDevice::ResourceError:
        reason = QStringLiteral("les ressources du système manquent (disque plein ?)");
        break;
    case QFileDevice::RenameError:
        reason = QStringLiteral("l'ancien fichier ne peut pas être remplacé");
        break;
    case QFileDevice::PermissionsError:
        reason = QStringLiteral("l'accès est refusé");
        break;
    default:
        reason = QStringLiteral("une erreur inattendue est survenue");
        break;
    }
    const QString detail = file.errorString();
    return detail.isEmpty() ? reason : reason + QStringLiteral(" (") + detail + QLatin1Char(')');
}

// Writes to a temporary file beside `path` and renames it over `path` only once it is
// complete and on disk, so the old content survives a failure, a kill or a full disk.
bool writeAtomically(const QString& path, const QByteArray& content, QString* reason)
{
    QSaveFile file(path);
    // Unbuffered, so that a short write shows here: a buffered one can lose the shortfall of
    // its final flush and let commit() put a truncated file in place.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        *reason = reasonOf(file);
        return false;
    }
    errno = 0;
    const qint64 written = file.write(content);
    if (written != content.size()) {
        const int writeErrno = errno;
        *reason = written < 0 || writeErrno == 0
                      ? reasonOf(file)
                      : QStringLiteral("l'écriture s'est arrêtée après %1 octets sur %2 (%3)")
                            .arg(written)
                            .arg(content.size())
                            .arg(qt_error_string(writeErrno));
        file.cancelWriting();
        return false;
    }
#ifdef Q_OS_UNIX
    // The rename must not reach the disk before the content does.
    if (::fsync(file.handle()) != 0) {
        *reason = QStringLiteral("l'écriture sur le disque a échoué (%1)").arg(qt_error_string(errno));
        file.cancelWriting();
        return false;
    }
#endif
    if (!file.commit()) {
        *reason = reasonOf(file);
        return false;
    }
    return true;
}

bool isWritableFolder(const QString& folder)
{
    if (folder.isEmpty())
        return false;
    // Trying is the only sure test: permissions, read-only mounts and access lists all count.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".vonel-XXXXXX")));
    return probe.open();
}

// Splits the file into lines and turns each of the first 68 into a score.
class ScoreReader {
public:
    ScoreReader(QFile& file, Scores& scores) : file_(file), scores_(scores) {}

    // False with `reason` set when the file cannot be read or a value does not fit.
    bool run(QString* reason)
    {
        scores_.fill(0); // lines the file lacks read as 0
        char buffer[4096];
        while (lineIndex_ < kSpellingCount) {
            const qint64 count = file_.read(buffer, sizeof buffer);
            if (count < 0) {
                *reason = reasonOf(file_);
                return false;
            }
            if (count == 0) // the last line may end at the end of the file
                return line_.isEmpty() || endLine(reason);
            for (qint64 i = 0; i < count && lineIndex_ < kSpellingCount; ++i) {
                if (!takeByte(buffer[i], reason))
                    return false;
            }
        }
        return true;
    }

private:
    bool takeByte(char byte, QString* reason)
    {
        // A line ends at CR, and a line feed is ignored wherever it stands. A file whose
        // lines end with LF alone (what editors on this platform write) holds no CR: until
        // the first CR, a line feed ends the line too, or its 68 scores would read as one.
        if (byte == '\r') {
            carriageReturnSeen_ = true;
            return endLine(reason);
        }
        if (byte == '\n')
            return carriageReturnSeen_ ? true : endLine(reason);
        line_.append(byte);
        return true;
    }

    bool endLine(QString* reason)
    {
        const QString text = QString::fromLatin1(line_);
        const double rounded = std::nearbyint(ReadLeadingNumber(text)); // halves to even
        constexpr double kLowest = std::numeric_limits<int32_t>::min();
        constexpr double kHighest = std::numeric_limits<int32_t>::max();
        if (!(rounded >= kLowest && rounded <= kHighest)) {
            const QString quoted = text.size() > kQuotedLineLength
                                       ? text.left(kQuotedLineLength) + QStringLiteral("…")
                                       : text;
            *reason = QStringLiteral("la ligne %1 (« %2 ») donne un score hors des limites "
                                     "permises, de -2147483648 à 2147483647")
                          .arg(lineIndex_ + 1)
                          .arg(quoted.trimmed());
            return false;
        }
        scores_[static_cast<size_t>(lineIndex_)] = static_cast<int32_t>(rounded);
        ++lineIndex_;
        line_.clear();
        return true;
    }

    QFile& file_;
    Scores& scores_;
    QByteArray line_;
    int lineIndex_ = 0;
    bool carriageReturnSeen_ = false; // from the first CR on, only CR ends a line
};

} // namespace

ScoreFile::ScoreFile(QString folder) : folder_(std::move(folder)) {}

QString ScoreFile::defaultFolder()
{
    return chooseFolder(QCoreApplication::applicationDirPath(),
                        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

QString ScoreFile::chooseFolder(const QString& programFolder, const QString& dataFolder)
{
    if (isWritableFolder(programFolder))
        return programFolder;
    QDir().mkpath(dataFolder); // a failure shows when the file is read
    return dataFolder;
}

QString ScoreFile::path() const
{
    return QDir(folder_).filePath(kFileName);
}

QByteArray ScoreFile::Content(const Scores& scores)
{
    QByteArray content;
    for (const int32_t score : scores)
        content += QByteArray::number(score) + "\r\n";
    return content;
}

bool ScoreFile::ReadScores(Scores& scores, QString* error) const
{
    const QString filePath = path();
    const QString fileName = QDir::toNativeSeparators(filePath);
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        // Only a missing file is created: one that exists but cannot be opened keeps its scores.
        if (QFileInfo::exists(filePath)) {
            setError(error, QStringLiteral("Le fichier des scores « %1 » ne peut pas être lu : %2.")
                                .arg(fileName, reasonOf(file)));
            return false;
        }
        QString reason;
        if (!writeAtomically(filePath, Content(Scores{}), &reason)) {
            setError(error, QStringLiteral("Le fichier des scores « %1 » ne peut pas être créé : %2.")
                                .arg(fileName, reason));
            return false;
        }
        if (!file.open(QIODevice::ReadOnly)) {
            setError(error, QStringLiteral("Le fichier des scores « %1 » ne peut pas être lu : %2.")
                                .arg(fileName, reasonOf(file)));
            return false;
        }
    }

    Scores read{};
    QString reason;
    if (!ScoreReader(file, read).run(&reason)) {
        setError(error, QStringLiteral("Le fichier des scores « %1 » ne peut pas être lu : %2.")
                            .arg(fileName, reason));
        return false;
    }
    scores = read;
    return true;
}

bool ScoreFile::SaveScores(const NoteTable& table, QString* error) const
{
    Scores scores{};
    for (size_t i = 0; i < scores.size(); ++i)
        scores[i] = table[i].Score;
    QString reason;
    if (!writeAtomically(path(), Content(scores), &reason)) {
        setError(error, QStringLiteral("Les scores n'ont pas pu être enregistrés dans le fichier "
                                       "« %1 » : %2. Le fichier n'a pas été modifié.")
                            .arg(QDir::toNativeSeparators(path()), reason));
        return false;
    }
    return true;
}

} // namespace vonel

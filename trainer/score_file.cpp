#include "trainer/score_file.h"

#include <QDir>

namespace vonel {

ScoreFile::ScoreFile(QString folder) : folder_(std::move(folder)) {}

QString ScoreFile::defaultFolder() { return {}; }

QString ScoreFile::path() const { return QDir(folder_).filePath(QStringLiteral("Vonel.ini")); }

bool ScoreFile::ReadScores(Scores& scores, QString*) const
{
    scores.fill(0);
    return true;
}

bool ScoreFile::SaveScores(const NoteTable&, QString*) const { return true; }

} // namespace vonel

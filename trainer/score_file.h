#pragma once
// The score file "Vonel.ini": 68 lines, one score per spelling, in note-table order.

#include "model/note_table.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>

namespace vonel {

using Scores = std::array<int32_t, kSpellingCount>;

class ScoreFile {
public:
    explicit ScoreFile(QString folder);

    // The program's folder when it can be written, else the user's application data folder.
    static QString defaultFolder();

    // `programFolder` when a file can be created in it, else `dataFolder`, created if needed.
    static QString chooseFolder(const QString& programFolder, const QString& dataFolder);

    QString path() const;

    // Reads the 68 scores, creating the file with 68 zero scores first when it is missing.
    // Lines end at CR (a line feed is ignored), or at LF alone until the file's first CR;
    // missing lines read as 0, lines after the 68th are ignored.
    // On failure returns false, leaves `scores` and the file as they were and sets `error`
    // to a French sentence naming the file and the reason.
    bool ReadScores(Scores& scores, QString* error) const;

    // Replaces the file's content with the 68 scores of the table, atomically: a failure or a
    // crash leaves the previous content whole.
    bool SaveScores(const NoteTable& table, QString* error) const;

    // The file's bytes for these scores: each a decimal integer followed by CR LF.
    static QByteArray Content(const Scores& scores);

private:
    QString folder_;
};

} // namespace vonel

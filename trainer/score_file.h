#pragma once
// The score file "Vonel.ini": 68 lines, one score per spelling, in note-table order.

#include "model/note_table.h"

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

    QString path() const;

    // Reads the 68 scores, creating the file with 68 zero scores first when it is missing.
    // On failure returns false, leaves `scores` and the file as they were and sets `error`
    // to a French sentence naming the file and the reason.
    bool ReadScores(Scores& scores, QString* error) const;

    // Replaces the file's content with the 68 scores of the table, atomically.
    bool SaveScores(const NoteTable& table, QString* error) const;

private:
    QString folder_;
};

} // namespace vonel

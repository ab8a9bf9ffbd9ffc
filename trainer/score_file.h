// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The score file "Vonel.ini": 68 lines, one score per spelling, in note-table order.

#include "model/note_table.h"
#include "trainer/score_reader.h"

#include <QByteArray>
#include <QString>

namespace vonel {

class ScoreFile {
public:
    // The file lives in `folder`. While `folder` holds none, the one in `fallbackFolder` (if
    // any) is read instead; it is never written: saving always goes to `folder`.
    explicit ScoreFile(QString folder, QString fallbackFolder = {});

    // The file beside the program while a file can be replaced in the program's folder:
    // read and saved there when it is there, or when neither folder holds one (it is then
    // created there); the data folder's when only that one holds it (an earlier run saved
    // it there). A program folder that takes no file (an installed program) is only read
    // from, while the data folder holds none; saves and a new file go to the data folder.
    static ScoreFile locate(const QString& programFolder, const QString& dataFolder);

    // locate() with the program's folder and the user's application data folder.
    static ScoreFile standard();
    static QString programFolder();
    static QString dataFolder(); // ~/.local/share/Vonel on Linux

    // Where the scores are saved.
    QString path() const;
    QString folder() const { return folder_; }
    QString fallbackFolder() const { return fallbackFolder_; }

    // Where the scores are read from now: path(), or the fallback folder's file while
    // path() does not exist and that one does.
    QString readPath() const;

    // Reads the 68 scores (see readScoreBytes for the reading rules), creating the file in
    // its folder with 68 zero scores first when neither folder holds one. Only regular files
    // (after links) are read, of at most kMaxScoreFileBytes. The folder is made when the
    // file is created there or read from the fallback folder.
    // On failure returns false, leaves `scores` and the file as they were and sets `error`
    // to a French sentence naming the file and the reason.
    bool readScores(Scores& scores, QString* error) const;

    // Replaces the file's content with the 68 scores of the table, atomically: a failure or a
    // crash leaves the previous content whole.
    bool SaveScores(const NoteTable& table, QString* error) const;

    // The file's bytes for these scores: each a decimal integer followed by CR LF.
    static QByteArray Content(const Scores& scores);

private:
    QString folder_;
    QString fallbackFolder_;
};

} // namespace vonel

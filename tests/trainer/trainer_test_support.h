// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small helpers shared by the trainer's tests: file bytes, score files, the window's geometry.

#include "model/key_map.h"
#include "model/note_table.h"
#include "support/laid_out_geometry.h"
#include "trainer/score_file.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <initializer_list>
#include <vector>

namespace vonel::testing {

inline QByteArray readBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArrayLiteral("<unreadable>");
    return file.readAll();
}

inline bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// One line per score, each ended by CR LF, as the program writes them.
inline QByteArray scoreLines(const std::vector<int32_t>& scores)
{
    QByteArray bytes;
    for (const int32_t score : scores)
        bytes += QByteArray::number(score) + "\r\n";
    return bytes;
}

inline Scores filledScores(int32_t value)
{
    Scores scores{};
    scores.fill(value);
    return scores;
}

// The table of the program's window, with its names and keys.
inline NoteTable namedNoteTable()
{
    NoteTable table;
    BuildNoteTable(table, laidOutStaff());
    return table;
}

} // namespace vonel::testing

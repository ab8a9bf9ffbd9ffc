// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading a text document back in tests: its blocks as text and the format of one character.

#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace vonel::testing {

// The blocks' texts joined with '\n', characters kept as they are (no-break spaces too).
inline QString blocksText(const QTextDocument& document)
{
    QStringList blocks;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        blocks << block.text();
    return blocks.join(u'\n');
}

// A cursor just after the character at `index` of blocksText(): its charFormat() is that
// character's format and its blockFormat() the format of the character's paragraph.
inline QTextCursor cursorAfter(QTextDocument& document, int index)
{
    QTextCursor cursor(&document);
    cursor.setPosition(index + 1);
    return cursor;
}

} // namespace vonel::testing

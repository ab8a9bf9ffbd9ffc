// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Turns an RTF document into a Qt text document: the formatting a help text uses.

#include <QByteArray>

class QTextDocument;

namespace vonel {

// Replaces the document's content with what it can read of `rtf`. Malformed input never
// crashes or hangs: it yields what could be read.
void readRtf(const QByteArray& rtf, QTextDocument& document);

} // namespace vonel

// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The help document embedded in the program, read into a text document.

class QTextDocument;

namespace vonel {

// Replaces the document's content with the embedded "Vonel.rtf"; an empty document if the
// program was built without it.
void loadHelpDocument(QTextDocument& document);

} // namespace vonel

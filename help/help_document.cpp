// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "help/help_document.h"

#include "help/rtf_reader.h"

#include <QFile>

namespace vonel {

void loadHelpDocument(QTextDocument& document)
{
    QFile help(QStringLiteral(":/Vonel.rtf"));
    if (help.open(QIODevice::ReadOnly))
        readRtf(help.readAll(), document);
}

} // namespace vonel

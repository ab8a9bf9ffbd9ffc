#include "help/help_document.h"

#include "help/rtf_reader.h"

#include <QFile>

namespace vonel {

void LoadHelpDocument(QTextDocument& document)
{
    QFile help(QStringLiteral(":/Vonel.rtf"));
    if (help.open(QIODevice::ReadOnly))
        ReadRtf(help.readAll(), document);
}

} // namespace vonel

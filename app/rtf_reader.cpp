/*
 * Puts the given bytes into a document as plain text, each byte read as one Latin-1 character.
 */
#include "app/rtf_reader.h"

#include <QTextDocument>

namespace vonel {

void ReadRtf(const QByteArray& rtf, QTextDocument& document)
{
    document.setPlainText(QString::fromLatin1(rtf));
}

} // namespace vonel

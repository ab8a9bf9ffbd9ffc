// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "trainer/score_reader.h"

#include "trainer/leading_number.h"

#include <QStringDecoder>

#include <cmath>
#include <limits>

namespace vonel {

namespace {

// A line longer than this is still read whole; only its quotation in a message is cut.
constexpr qsizetype kQuotedLineLength = 40;

// The file's text: decoded after a byte-order mark, else one character per byte.
QString decodedText(QByteArrayView bytes)
{
    struct Mark {
        QByteArrayView bytes;
        QStringConverter::Encoding encoding;
    };
    static const Mark marks[] = {
        {QByteArrayView("\xef\xbb\xbf"), QStringConverter::Utf8},
        {QByteArrayView("\xff\xfe"), QStringConverter::Utf16LE},
        {QByteArrayView("\xfe\xff"), QStringConverter::Utf16BE},
    };
    for (const Mark& mark : marks) {
        if (bytes.startsWith(mark.bytes)) {
            // The mark is dropped here: the decoder must keep a second one as text.
            QStringDecoder decoder(mark.encoding, QStringConverter::Flag::ConvertInitialBom);
            return decoder.decode(bytes.sliced(mark.bytes.size()));
        }
    }
    return QString::fromLatin1(bytes);
}

class LineSplitter {
public:
    explicit LineSplitter(Scores& scores) : scores_(scores) {}

    ScoreReading run(QStringView text)
    {
        for (const QChar c : text) {
            if (lineIndex_ >= kSpellingCount)
                return {};
            if (!take(c))
                return failure_;
        }
        // The last line may end at the end of the text.
        if (lineIndex_ < kSpellingCount && !line_.isEmpty() && !endLine())
            return failure_;
        return {};
    }

private:
    bool take(QChar c)
    {
        // A line ends at CR, and a line feed is ignored wherever it stands. A file whose
        // lines end with LF alone (what editors on this platform write) holds no CR: until
        // the first CR, a line feed ends the line too, or its 68 scores would read as one.
        if (c == u'\r') {
            carriageReturnSeen_ = true;
            return endLine();
        }
        if (c == u'\n')
            return carriageReturnSeen_ ? true : endLine();
        line_.append(c);
        return true;
    }

    bool endLine()
    {
        const double rounded = std::nearbyint(readLeadingNumber(line_)); // halves to even
        constexpr double kLowest = std::numeric_limits<int32_t>::min();
        constexpr double kHighest = std::numeric_limits<int32_t>::max();
        if (!(rounded >= kLowest && rounded <= kHighest)) {
            const QString quoted = line_.size() > kQuotedLineLength
                                       ? line_.left(kQuotedLineLength) + QStringLiteral("…")
                                       : line_;
            failure_.outcome = ScoreReading::Outcome::OutOfRange;
            failure_.reason = QStringLiteral("la ligne %1 (« %2 ») donne un score hors des limites "
                                             "permises, de -2147483648 à 2147483647")
                                  .arg(lineIndex_ + 1)
                                  .arg(quoted.trimmed());
            return false;
        }
        scores_[static_cast<size_t>(lineIndex_)] = static_cast<int32_t>(rounded);
        ++lineIndex_;
        line_.clear();
        return true;
    }

    Scores& scores_;
    QString line_;
    int lineIndex_ = 0;
    bool carriageReturnSeen_ = false; // from the first CR on, only CR ends a line
    ScoreReading failure_;
};

} // namespace

ScoreReading readScoreBytes(QByteArrayView bytes, Scores& scores)
{
    if (bytes.size() > kMaxScoreFileBytes)
        return {ScoreReading::Outcome::NotScores, QStringLiteral("il dépasse 1 Mio")};
    const QString text = decodedText(bytes);
    if (text.contains(QChar(u'\0')))
        return {ScoreReading::Outcome::NotScores, QStringLiteral("il contient des octets nuls")};

    Scores read{}; // lines the file lacks read as 0
    const ScoreReading reading = LineSplitter(read).run(text);
    if (reading.outcome == ScoreReading::Outcome::Read)
        scores = read;
    return reading;
}

} // namespace vonel

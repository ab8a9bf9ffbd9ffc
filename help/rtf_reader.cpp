// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "help/rtf_reader.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QSet>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

namespace vonel {

namespace {

// Deeper groups than this keep their parent's state: malformed input cannot grow the stack.
constexpr int kMaxSavedGroups = 512;
// Longer control words exist in no RTF version; the rest of the letters is still consumed.
constexpr int kMaxWordLength = 32;
// Font sizes are counted in half points, as \fs writes them: 24 is a 12-point font, because
// charFormat divides by two.
constexpr int kDefaultHalfPoints = 24;
// Upper bound for \fs. A larger parameter is clamped down to it, and zero or a negative one is
// raised to 1, so every run gets a point size between 0.5 and 1638.
constexpr int kMaxHalfPoints = 3276;
// 720 twips is half an inch, at 1440 twips to the inch. readRtf sets this before reading, and a
// positive \deftab replaces it.
constexpr int kDefaultTabTwips = 720;
// 1440 twips to the inch divided by 96 pixels to the inch gives 15 twips a pixel.
constexpr double kTwipsPerPixel = 15.0;

// Code page 1252 differs from Latin-1 only in 0x80-0x9F.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
    0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178,
};

// Maps one byte of the document's text to a character. Bytes 0x80 to 0x9F are looked up in the
// table at byte minus 0x80; for example, 0x85 reads entry 5. Every other byte keeps its own value
// as a Latin-1 code point.
QChar fromCp1252(uint8_t byte)
{
    if (byte >= 0x80 && byte <= 0x9F)
        return QChar(kCp1252High[byte - 0x80]);
    return QChar(byte);
}

// Returns the value of one hexadecimal digit in either case, or -1 for any other character.
// hexEscape stops at the first -1.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Only ASCII letters make up a control word, so any other byte, including one above 0x7F, ends the
// word.
bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Destinations whose text is not part of the document body.
bool isIgnoredDestination(std::string_view word)
{
    // Built once, on first use. Lookups are case-sensitive, so "mmathPr" matches only with its
    // capital P.
    static const QSet<QByteArray> ignored = {
        "aftncn", "aftnsep", "aftnsepc", "annotation", "atnauthor", "atnid", "author", "bkmkend",
        "bkmkstart", "buptim", "category", "colorschememapping", "comment", "company", "creatim",
        "datastore", "doccomm", "docvar", "fldinst", "filetbl", "footer", "footerf", "footerl",
        "footerr", "footnote", "ftncn", "ftnsep", "ftnsepc", "generator", "header", "headerf",
        "headerl", "headerr", "info", "keywords", "latentstyles", "listoverridetable", "listtable",
        "manager", "mmathPr", "nonshppict", "object", "operator", "pgdsctbl", "pict", "printim",
        "private", "revtbl", "revtim", "rsidtbl", "rxe", "shp", "shpinst", "stylesheet", "subject",
        "tc", "themedata", "title", "txe", "xe", "xmlnstbl",
    };
    // fromRawData wraps the view's bytes for the lookup only; the view stays valid for the whole
    // call.
    return ignored.contains(QByteArray::fromRawData(word.data(), static_cast<qsizetype>(word.size())));
}

// Characters that would break the document's own structure if inserted as text.
QChar sanitized(QChar ch)
{
    const char16_t u = ch.unicode();
    // Tab is the only control character kept, because \tab and \cell produce it.
    if (u == u'\t')
        return ch;
    // Other C0 controls and DEL become a null QChar, which bodyCharacter drops.
    if (u < 0x20 || u == 0x7F)
        return QChar();
    // A paragraph separator would start a new block in the text document, so it becomes a line
    // break inside the current paragraph.
    if (u == QChar::ParagraphSeparator)
        return QChar(QChar::LineSeparator);
    // In a QTextDocument, U+FDD0 and U+FDD1 mark frame boundaries and U+FFFC stands for an inline
    // object, so each of them is inserted as U+FFFD instead.
    if (u == 0xFDD0 || u == 0xFDD1 || u == QChar::ObjectReplacementCharacter)
        return QChar(QChar::ReplacementCharacter);
    return ch;
}

// Default tab stops every `twips`, on the 96-dpi screen the help is shown on.
QTextOption tabOption(int twips)
{
    QTextOption option;
    // Clamped to 15 to 14400 twips, which is one pixel to ten inches, then converted to pixels:
    // 720 twips gives 48 pixels.
    option.setTabStopDistance(std::clamp(twips, 15, 14400) / kTwipsPerPixel);
    return option;
}

// Character properties: saved when a group opens, restored when it closes.
struct CharProps {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool hidden = false;
    int halfPoints = kDefaultHalfPoints;
    int color = 0;  // index in the colour table; 0 and unknown entries are automatic
    int font = -1;  // index in the font table; -1 is the document's default font
    // bodyCharacter starts a new run as soon as any field differs from the run's properties.
    bool operator==(const CharProps&) const = default;
};

// Where characters go: the body, the font table or colour table being read, or nowhere.
enum class Destination { Text, FontTable, ColorTable, Ignored };

// Everything a group may change, saved on '{' and restored on '}'. The font and colour tables and
// the pending text live in the reader instead, so they outlast groups.
struct GroupState {
    CharProps chars;
    Qt::Alignment alignment = Qt::AlignLeft;
    Destination destination = Destination::Text;
    int unicodeSkip = 1;  // characters after \uN that stand in for it in older readers
};

// One font table entry: its name gathered up to ';', and the family hint given by \froman and
// related words.
struct FontEntry {
    QString name;
    QFont::StyleHint hint = QFont::AnyStyle;
};

// Makes one pass over the bytes with a single position. Text is gathered into runs of equal
// character properties and inserted through one cursor, one block at a time.
class RtfReader {
public:
    // data_ points into rtf, which must outlive read(). The cursor starts at the beginning of the
    // document, which readRtf has just cleared.
    RtfReader(const QByteArray& rtf, QTextDocument& document)
        : data_(rtf.constData()), size_(rtf.size()), document_(document), cursor_(&document)
    {
    }

    void read()
    {
        // Every turn consumes at least one byte, so the loop ends at the end of the input or when
        // the outermost group closes.
        while (pos_ < size_ && !finished_) {
            const char c = data_[pos_++];
            switch (c) {
            case '{':
                openGroup();
                break;
            case '}':
                closeGroup();
                break;
            case '\\':
                readControl();
                break;
            // A bare line end is only layout of the RTF source. A paragraph comes from \par or
            // from a backslash followed by a line end.
            case '\r':
            case '\n':
                break;
            default:
                // Any byte other than a brace, a backslash or a line end is text for the current
                // destination.
                textByte(static_cast<uint8_t>(c));
                break;
            }
        }
        finish();
    }

private:
    // --- Groups ---------------------------------------------------------------------------

    void openGroup()
    {
        skip_ = 0;
        // Past the limit, only a depth is counted. closeGroup uses up that count before popping,
        // so braces keep pairing correctly.
        if (saved_.size() < kMaxSavedGroups)
            saved_.append(state_);
        else
            ++unsavedDepth_;
    }

    void closeGroup()
    {
        skip_ = 0;
        if (unsavedDepth_ > 0) {
            --unsavedDepth_;
            return;
        }
        if (saved_.isEmpty())
            return;  // a stray closing brace
        // Commits a font entry whose name had no ';'. In "{\f1\fswiss Arial;}" the ';' has already
        // committed Arial, and this second commit sees an empty name and adds nothing.
        if (state_.destination == Destination::FontTable)
            commitFont();
        // The outer group closes: what follows it is not part of the document, and a last
        // paragraph without \par keeps the properties it had inside.
        if (saved_.size() == 1) {
            // finished_ stops read(), and the saved state is not restored, so finish() formats the
            // last block with the properties it had inside the group.
            finished_ = true;
            return;
        }
        // Restores the state from before the group's '{'. Bold, alignment or a destination set
        // inside the group end here, while the tables and pending text are kept.
        state_ = saved_.takeLast();
    }

    // --- Control words and symbols --------------------------------------------------------

    void readControl()
    {
        // A backslash at the very end of the input stands for nothing.
        if (pos_ >= size_)
            return;
        // A non-letter after the backslash is a one-character control symbol, and the byte after
        // it is consumed.
        if (!isLetter(data_[pos_])) {
            controlSymbol(data_[pos_++]);
            return;
        }
        const qsizetype start = pos_;
        while (pos_ < size_ && isLetter(data_[pos_]))
            ++pos_;
        // Only the first 32 letters are kept. No word handled below is that long, so an overlong
        // word matches nothing.
        const std::string_view word(data_ + start,
                                    static_cast<size_t>(std::min<qsizetype>(pos_ - start, kMaxWordLength)));
        bool hasParam = false;
        int param = 0;
        // A '-' belongs to the parameter only when a digit follows it; otherwise it stays in the
        // input and is read as text, as in "\b-".
        const bool negative = pos_ + 1 < size_ && data_[pos_] == '-' && isDigit(data_[pos_ + 1]);
        if (negative)
            ++pos_;
        if (pos_ < size_ && isDigit(data_[pos_])) {
            hasParam = true;
            int64_t value = 0;
            while (pos_ < size_ && isDigit(data_[pos_])) {
                if (value < INT64_C(1) << 40)  // saturate: later digits cannot overflow it
                    value = value * 10 + (data_[pos_] - '0');
                ++pos_;
            }
            // Example: \fs99999999999 saturates, then clamps to INT32_MAX, which the \fs branch
            // clamps again to 3276.
            value = negative ? -value : value;
            param = static_cast<int>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
        }
        if (pos_ < size_ && data_[pos_] == ' ')
            ++pos_;  // the delimiting space belongs to the control word
        controlWord(word, hasParam, param);
    }

    void controlSymbol(char symbol)
    {
        // \' is followed by two hex digits that give one byte of the code page.
        if (symbol == '\'') {
            hexEscape();
            return;
        }
        // \* sets the rest of the group to be ignored, whatever destination word follows it.
        if (symbol == '*') {
            state_.destination = Destination::Ignored;
            return;
        }
        if (skipOne())
            return;
        switch (symbol) {
        case '\\':
        case '{':
        case '}':
            character(QChar::fromLatin1(symbol));
            break;
        case '~':
            character(QChar(QChar::Nbsp));
            break;
        case '-':
            character(QChar(QChar::SoftHyphen));
            break;
        case '_':
            character(QChar(0x2011));  // non-breaking hyphen
            break;
        // A backslash followed by a line end is read as \par.
        case '\r':
        case '\n':
            paragraph();
            break;
        default:
            break;  // index and formula symbols have no place in a help text
        }
    }

    // Reads at most two hex digits. If there are fewer, the digits read so far are consumed and no
    // character is produced. Example: \'e9 gives byte 0xE9, which fromCp1252 returns as U+00E9.
    void hexEscape()
    {
        int value = 0;
        for (int digits = 0; digits < 2; ++digits) {
            const int digit = pos_ < size_ ? hexValue(data_[pos_]) : -1;
            if (digit < 0)
                return;  // a truncated escape stands for nothing
            value = value * 16 + digit;
            ++pos_;
        }
        if (skipOne())
            return;
        character(fromCp1252(static_cast<uint8_t>(value)));
    }

    void controlWord(std::string_view word, bool hasParam, int param)
    {
        // \bin is handled even in ignored destinations. Its parameter counts raw bytes, which are
        // stepped over so that braces and backslashes among them are not parsed.
        if (word == "bin") {
            skipBinary(hasParam ? param : 0);
            return;
        }
        // Inside an ignored destination no other word is acted on, not even one that names a
        // destination; only the group's closing brace ends it.
        if (state_.destination == Destination::Ignored)
            return;
        if (skipOne())
            return;
        // A toggle is on when it is bare or has a nonzero parameter: \b and \b1 turn bold on, and
        // \b0 turns it off.
        const bool on = !hasParam || param != 0;
        // A reference, so the words below change the current group's properties in place.
        CharProps& chars = state_.chars;

        // Destinations.
        if (word == "fonttbl")
            state_.destination = Destination::FontTable;
        else if (word == "colortbl")
            state_.destination = Destination::ColorTable;
        else if (isIgnoredDestination(word))
            state_.destination = Destination::Ignored;
        // Document.
        else if (word == "deff")
            defaultFont_ = param;
        else if (word == "deftab" && param > 0)
            document_.setDefaultTextOption(tabOption(param));
        else if (word == "uc")
            state_.unicodeSkip = std::clamp(param, 0, 16);
        else if (word == "u")
            unicodeCharacter(hasParam, param);
        // Font and colour tables.
        else if (word == "f" && state_.destination == Destination::FontTable)
            startFont(param);
        else if (word == "red" || word == "green" || word == "blue")
            colorComponent(word, param);
        else if (word == "fnil" || word == "froman" || word == "fswiss" || word == "fmodern" ||
                 word == "fscript" || word == "fdecor")
            fontFamily(word);
        // Characters.
        else if (word == "plain")
            chars = CharProps{};
        else if (word == "b")
            chars.bold = on;
        else if (word == "i")
            chars.italic = on;
        else if (word == "ul" || word == "uld" || word == "uldb" || word == "uldash" || word == "ulw" ||
                 word == "ulth" || word == "ulwave")
            chars.underline = on;
        else if (word == "ulnone")
            chars.underline = false;
        else if (word == "v")
            chars.hidden = on;
        else if (word == "fs")
            chars.halfPoints = hasParam ? std::clamp(param, 1, kMaxHalfPoints) : kDefaultHalfPoints;
        else if (word == "cf")
            chars.color = param;
        else if (word == "f")
            chars.font = param;
        // Paragraphs.
        else if (word == "pard")
            state_.alignment = Qt::AlignLeft;
        else if (word == "ql")
            state_.alignment = Qt::AlignLeft;
        else if (word == "qc")
            state_.alignment = Qt::AlignHCenter;
        else if (word == "qr")
            state_.alignment = Qt::AlignRight;
        else if (word == "qj")
            state_.alignment = Qt::AlignJustify;
        else if (word == "par" || word == "page" || word == "sect" || word == "row")
            paragraph();
        // Special characters.
        else if (word == "tab" || word == "cell")
            character(QChar(u'\t'));
        else if (word == "line")
            character(QChar(QChar::LineSeparator));
        else if (word == "emdash")
            character(QChar(0x2014));
        else if (word == "endash")
            character(QChar(0x2013));
        else if (word == "bullet")
            character(QChar(0x2022));
        else if (word == "lquote")
            character(QChar(0x2018));
        else if (word == "rquote")
            character(QChar(0x2019));
        else if (word == "ldblquote")
            character(QChar(0x201C));
        else if (word == "rdblquote")
            character(QChar(0x201D));
        // Anything else is formatting this reader does not show.
    }

    // The count is clamped to the bytes left: a count past the end moves to the end, and a
    // negative count moves nothing.
    void skipBinary(int count)
    {
        pos_ += std::clamp<qsizetype>(count, 0, size_ - pos_);
    }

    void unicodeCharacter(bool hasParam, int param)
    {
        if (!hasParam)
            return;
        // Values above 32767 are written as negative 16-bit numbers.
        if (param < 0 && param >= -32768)
            param += 65536;
        character(param >= 0 && param <= 0xFFFF ? QChar(static_cast<char16_t>(param))
                                                 : QChar(QChar::ReplacementCharacter));
        skip_ = state_.unicodeSkip;
    }

    // After \uN, the next few characters are its fallback: counts one down, true to drop it.
    bool skipOne()
    {
        if (skip_ <= 0)
            return false;
        --skip_;
        return true;
    }

    // --- Text -----------------------------------------------------------------------------

    void textByte(uint8_t byte)
    {
        if (state_.destination == Destination::Ignored)
            return;
        if (skipOne())
            return;
        character(fromCp1252(byte));
    }

    // Routes a character to the current destination. In the font table it builds the name until
    // ';'. In the colour table only ';' matters, because the components arrive as control words.
    void character(QChar ch)
    {
        switch (state_.destination) {
        case Destination::Text:
            bodyCharacter(ch);
            break;
        case Destination::FontTable:
            if (ch == u';')
                commitFont();
            else
                pendingFont_.name += ch;
            break;
        case Destination::ColorTable:
            if (ch == u';')
                commitColor();
            break;
        case Destination::Ignored:
            break;
        }
    }

    // Appends to the pending run. A change of properties flushes the run first, so each insertText
    // covers one stretch of equal formatting. Hidden (\v) text and sanitized-away characters never
    // open a block.
    void bodyCharacter(QChar ch)
    {
        ch = sanitized(ch);
        if (ch.isNull() || state_.chars.hidden)
            return;
        // The block deferred by the previous \par is created only now that text follows.
        startPendingBlock();
        if (!(state_.chars == runProps_)) {
            flushRun();
            runProps_ = state_.chars;
        }
        run_ += ch;
    }

    void paragraph()
    {
        // A \par inside a table or an ignored destination ends no paragraph.
        if (state_.destination != Destination::Text)
            return;
        startPendingBlock();
        flushRun();
        formatCurrentBlock();
        // The next block is made only when something follows, so a final \par adds no
        // empty block at the end.
        blockPending_ = true;
    }

    void startPendingBlock()
    {
        if (!blockPending_)
            return;
        // The new block starts with the previous block's format. formatCurrentBlock replaces it
        // when this paragraph ends or at finish().
        cursor_.insertBlock();
        blockPending_ = false;
    }

    void flushRun()
    {
        if (run_.isEmpty())
            return;
        // The cursor only ever moves by inserting, so it stays at the end of the document.
        cursor_.insertText(run_, charFormat(runProps_));
        run_.clear();
    }

    // The paragraph mark carries the size of an empty paragraph, so spacing paragraphs keep
    // their height.
    void formatCurrentBlock()
    {
        // A fresh format with only the alignment set, so it replaces whatever the block inherited
        // from insertBlock.
        QTextBlockFormat block;
        block.setAlignment(state_.alignment);
        cursor_.setBlockFormat(block);
        cursor_.setBlockCharFormat(charFormat(state_.chars));
    }

    QTextCharFormat charFormat(const CharProps& chars) const
    {
        QTextCharFormat format;
        // Weight, slant, underline and size are always set, so a run never inherits them from the
        // text before it.
        format.setFontWeight(chars.bold ? QFont::Bold : QFont::Normal);
        format.setFontItalic(chars.italic);
        format.setFontUnderline(chars.underline);
        format.setFontPointSize(chars.halfPoints / 2.0);
        // Colour 0, an index past the table, or an entry with no components (an invalid QColor)
        // leaves the foreground unset, which is the document's default colour.
        if (chars.color > 0 && chars.color < colors_.size() && colors_[chars.color].isValid())
            format.setForeground(colors_[chars.color]);
        // Falls back to the \deff font when the index is -1 or missing from the table; if that is
        // missing too, no family is set. Example: with \deff0, fonts 0 Arial and 1 Courier, \f7
        // gives Arial.
        const auto font = fonts_.constFind(chars.font >= 0 && fonts_.contains(chars.font) ? chars.font
                                                                                           : defaultFont_);
        if (font != fonts_.constEnd() && !font->name.isEmpty()) {
            format.setFontFamilies(QStringList{font->name});
            format.setFontStyleHint(font->hint);
        }
        return format;
    }

    // Runs once after the loop, whether the outer group closed or the input ran out, so text left
    // in a run is still inserted.
    void finish()
    {
        flushRun();
        if (!blockPending_)
            formatCurrentBlock();  // the last paragraph had no \par
    }

    // --- Tables ---------------------------------------------------------------------------

    void startFont(int index)
    {
        // Commits whatever name was gathered for the previous index first, even without its ';'.
        commitFont();
        pendingFontIndex_ = index;
    }

    void fontFamily(std::string_view word)
    {
        if (state_.destination != Destination::FontTable)
            return;
        if (word == "froman")
            pendingFont_.hint = QFont::Serif;
        else if (word == "fswiss")
            pendingFont_.hint = QFont::SansSerif;
        else if (word == "fmodern")
            pendingFont_.hint = QFont::Monospace;
        else if (word == "fscript")
            pendingFont_.hint = QFont::Cursive;
        else if (word == "fdecor")
            pendingFont_.hint = QFont::Decorative;
        else
            pendingFont_.hint = QFont::AnyStyle;
    }

    void commitFont()
    {
        // Trimmed, so whitespace around a name does not become part of the font family.
        const QString name = pendingFont_.name.trimmed();
        // Only a non-negative index with a name is stored. A later entry with the same index
        // replaces the earlier one.
        if (!name.isEmpty() && pendingFontIndex_ >= 0)
            fonts_.insert(pendingFontIndex_, FontEntry{name, pendingFont_.hint});
        // Reset after every commit, so neither a name nor a hint carries over to the next entry.
        pendingFont_ = FontEntry{};
    }

    void colorComponent(std::string_view word, int value)
    {
        if (state_.destination != Destination::ColorTable)
            return;
        // Components are clamped to 0 to 255. The first component of an entry starts from black,
        // and the others are filled in as they come.
        value = std::clamp(value, 0, 255);
        if (!pendingColor_.isValid())
            pendingColor_ = QColor(0, 0, 0);
        if (word == "red")
            pendingColor_.setRed(value);
        else if (word == "green")
            pendingColor_.setGreen(value);
        else
            pendingColor_.setBlue(value);
    }

    // An entry without components is the automatic colour.
    void commitColor()
    {
        // An entry's index in colors_ is its position in the table. The usual leading ';' makes
        // entry 0 automatic, so \cf1 names the first listed colour.
        colors_.append(pendingColor_);
        pendingColor_ = QColor();
    }

    // Points into the QByteArray passed to readRtf.
    const char* data_;
    qsizetype size_;
    qsizetype pos_ = 0;
    bool finished_ = false;

    QTextDocument& document_;
    QTextCursor cursor_;

    GroupState state_;
    QList<GroupState> saved_;
    int unsavedDepth_ = 0;
    int skip_ = 0;

    // Keyed by the N of \fN, so indices need not be contiguous.
    QHash<int, FontEntry> fonts_;
    FontEntry pendingFont_;
    int pendingFontIndex_ = 0;
    int defaultFont_ = 0;
    QList<QColor> colors_;
    QColor pendingColor_;

    // Text not yet inserted, all of it with runProps_.
    QString run_;
    CharProps runProps_;
    // Set by \par and cleared when the next block is inserted.
    bool blockPending_ = false;
};

} // namespace

void readRtf(const QByteArray& rtf, QTextDocument& document)
{
    // Undo is switched off while loading so the load leaves no undo history, then restored to its
    // earlier setting.
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    document.clear();
    // The default tab stops are reset before each read, so a \deftab from a previous document does
    // not carry over.
    document.setDefaultTextOption(tabOption(kDefaultTabTwips));
    RtfReader(rtf, document).read();
    document.setUndoRedoEnabled(undo);
}

} // namespace vonel

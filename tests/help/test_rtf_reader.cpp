// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The RTF reader: one small document per formatting feature, and malformed input.

#include "help/rtf_reader.h"
#include "help_text.h"

#include <QAbstractTextDocumentLayout>
#include <QRandomGenerator>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

using vonel::readRtf;
using vonel::testing::blocksText;
using vonel::testing::cursorAfter;

namespace {

// The formats expected at one character; an invalid colour means automatic.
struct Expected {
    // Compared as a font weight of at least bold, so any heavier weight also counts.
    bool bold = false;
    bool italic = false;
    bool underline = false;
    // Twelve points is what the reader gives text with no \fs.
    double points = 12;
    // Left invalid, the test expects no foreground property at all, not black.
    QColor color;
    Qt::Alignment alignment = Qt::AlignLeft;
};

// These match entries 1 and 2 of the colour table that document() writes.
const QColor kDarkRed(128, 0, 0);
const QColor kBlue(0, 0, 255);

// A complete document around `body`: one font, colours 1 dark red and 2 blue.
QByteArray document(const QByteArray& body)
{
    // \deff0 makes font 0 the default, and the colour table begins with an empty entry, so index 0
    // means automatic; the body is followed by the closing brace of the outer group.
    return "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}"
           "{\\colortbl ;\\red128\\green0\\blue0;\\red0\\green0\\blue255;}\n" +
           body + "}";
}

QString u(const char16_t* text)
{
    // Expected text with accents or symbols is written as UTF-16 literals, so it is independent of
    // how narrow literals are encoded.
    return QString::fromUtf16(text);
}

} // namespace

// Needed so that Expected can be a QTest data column.
Q_DECLARE_METATYPE(Expected)

class TestRtfReader : public QObject {
    Q_OBJECT
private slots:
    void readsEachFeature_data();
    void readsEachFeature();
    void fontTableGivesFamilies();
    void emptyParagraphKeepsItsSize();
    void finalParagraphMarkAddsNoBlock();
    void tabStopsFollowTheDefaultTab();
    void replacesPreviousContent();
    void survivesMalformedInput_data();
    void survivesMalformedInput();
};

void TestRtfReader::readsEachFeature_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("probe"); // the first character of its first occurrence is checked
    QTest::addColumn<Expected>("expected");

    const Expected plain;
    Expected bold;
    bold.bold = true;
    Expected italic;
    italic.italic = true;
    Expected underline;
    underline.underline = true;
    Expected eightPoints;
    eightPoints.points = 8;
    Expected halfPoint;
    halfPoint.points = 10.5;
    Expected red;
    red.color = kDarkRed;
    Expected blue;
    blue.color = kBlue;
    Expected everything;
    // 20 points matches \fs40 in the group rows.
    everything = {true, true, true, 20, kDarkRed, Qt::AlignLeft};
    Expected centred;
    centred.alignment = Qt::AlignHCenter;
    Expected right;
    right.alignment = Qt::AlignRight;

    // Adds one data row with the four columns in their declared order.
    auto row = [](const char* name, const QByteArray& rtf, const QString& text, const QString& probe,
                  const Expected& expected) { QTest::newRow(name) << rtf << text << probe << expected; };

    row("plain text", document("Hello"), "Hello", "H", plain);
    row("bold", document("a\\b B\\b0 c"), "aBc", "B", bold);
    row("b0 ends bold", document("a\\b B\\b0 c"), "aBc", "c", plain);
    row("italic", document("a\\i I\\i0 c"), "aIc", "I", italic);
    row("i0 ends italic", document("a\\i I\\i0 c"), "aIc", "c", plain);
    row("underline", document("a\\ul U\\ulnone c"), "aUc", "U", underline);
    row("ulnone ends underline", document("a\\ul U\\ulnone c"), "aUc", "c", plain);
    row("ul0 ends underline", document("a\\ul U\\ul0 c"), "aUc", "c", plain);
    // \fs counts half-points: \fs16 gives 16 / 2 = 8 points.
    row("size in half-points", document("\\fs16 small"), "small", "s", eightPoints);
    // An odd value keeps its half: \fs21 gives 10.5 points, not 10 or 11.
    row("odd half-points", document("\\fs21 x"), "x", "x", halfPoint);
    row("colour from the table", document("\\cf1 red"), "red", "r", red);
    row("second colour", document("\\cf2 blue"), "blue", "b", blue);
    // \cf0 picks the table's empty first entry, which means automatic, as does an index past the
    // end.
    row("colour 0 is automatic", document("\\cf1 a\\cf0 b"), "ab", "b", plain);
    row("colour beyond the table is automatic", document("\\cf9 x"), "x", "x", plain);
    row("group keeps its state", document("{\\b\\i\\ul\\fs40\\cf1 g}n"), "gn", "g", everything);
    // Closing the group restores the state from before the brace, so "n" is plain again.
    row("group end restores state", document("{\\b\\i\\ul\\fs40\\cf1 g}n"), "gn", "n", plain);
    row("plain resets characters", document("\\b\\i\\ul\\fs40\\cf1 a\\plain b"), "ab", "b", plain);
    row("centred", document("\\qc c\\par"), "c", "c", centred);
    row("right", document("\\qr r"), "r", "r", right);
    row("next paragraph keeps alignment", document("\\qc a\\par b"), "a\nb", "b", centred);
    row("ql aligns left", document("\\qc a\\par\\ql b"), "a\nb", "b", plain);
    row("pard resets alignment", document("\\qc a\\par\\pard b"), "a\nb", "b", plain);
    row("par splits paragraphs", document("one\\par two\\par three"), "one\ntwo\nthree", "t", plain);
    // A backslash followed by a line end ends a paragraph, while a bare CR LF in the source is
    // dropped.
    row("backslash and line end is a paragraph", document("a\\\nb"), "a\nb", "b", plain);
    row("line ends in the source are ignored", document("a\r\nb"), "ab", "b", plain);
    row("tab", document("\\tab\\tab a\\tab b"), "\t\ta\tb", "b", plain);
    // \line becomes U+2028, a line break inside the same block, not a new paragraph.
    row("line break", document("a\\line b"), u(u"a\u2028b"), "b", plain);
    row("cp1252 escape", document("D\\'e9cembre"), u(u"Décembre"), u(u"é"), plain);
    row("cp1252 escape in capitals", document("\\'C9t\\'C9"), u(u"ÉtÉ"), "t", plain);
    row("cp1252 ellipsis", document("Aide\\'85"), u(u"Aide…"), u(u"…"), plain);
    row("cp1252 euro and quotes", document("\\'80\\'93x\\'94"), u(u"€“x”"), "x", plain);
    row("raw 8-bit text is cp1252", document("caf\xe9 \x85"), u(u"café …"), "c", plain);
    row("escape keeps the formatting", document("\\b d\\'e9j\\'e0"), u(u"déjà"), u(u"à"), bold);
    row("unicode with its fallback skipped", document("\\u8364?x"), u(u"€x"), "x", plain);
    row("uc2 skips two", document("\\uc2\\u8364 abc"), u(u"€c"), "c", plain);
    row("uc0 skips none", document("\\uc0\\u8364 x"), u(u"€x"), "x", plain);
    // A negative value is taken as 65536 plus the value: 65536 − 1000 = 64536, which is U+FC18.
    row("negative unicode", document("\\u-1000?"), u(u"\uFC18"), u(u"\uFC18"), plain);
    // A \' escape counts as one fallback character, so \'e9 is skipped and "x" is kept.
    row("escape as the fallback", document("\\u233\\'e9x"), u(u"éx"), "x", plain);
    row("uc belongs to its group", document("{\\uc3 a}\\u233 bc"), u(u"aéc"), "c", plain);
    // The closing brace ends the skip early, so "x" after it is kept even though four characters
    // were still due.
    row("group end stops the skip", document("{\\uc4\\u233}x"), u(u"éx"), "x", plain);
    row("no-break space", document("a\\~b"), u(u"a\u00A0b"), "b", plain);
    row("optional hyphen", document("a\\-b"), u(u"a\u00ADb"), "b", plain);
    row("non-breaking hyphen", document("a\\_b"), u(u"a\u2011b"), "b", plain);
    // Probing "}" checks that an escaped brace becomes text and does not close a group.
    row("escaped braces and backslash", document("\\{\\}\\\\"), "{}\\", "}", plain);
    row("ignorable destination", document("a{\\*\\unknowndest hidden \\b words}b"), "ab", "b", plain);
    row("info destination", document("{\\info{\\title T}{\\author A}}x"), "x", "x", plain);
    row("stylesheet", document("{\\stylesheet{\\s0\\b Normal;}}x"), "x", "x", plain);
    // The instruction part of a field is dropped and only its shown result remains.
    row("field keeps its result", document("{\\field{\\*\\fldinst HYPERLINK x}{\\fldrslt link}}"), "link",
        "l", plain);
    // An unknown control word is dropped together with its numeric parameter and the space that
    // ends it.
    row("unknown control word and its space", document("a\\zzz12 b"), "ab", "b", plain);
    row("unknown control word, negative number", document("a\\zzz-5 b"), "ab", "b", plain);
    row("unknown control symbol", document("a\\|\\:b"), "ab", "b", plain);
    row("hidden text", document("a{\\v hid}b"), "ab", "b", plain);
    // \bin3 takes the three bytes after the space as data, so the first three closing braces do
    // not count as group ends, and the fourth closes the group.
    row("binary data is skipped", document("x{\\*\\blip\\bin3 }}}}c"), "xc", "c", plain);
    // Once the outer group is closed, everything after it is ignored.
    row("text after the document is ignored", "{\\rtf1 a}b", "a", "a", plain);
    // The probe "a" is the first letter of "after", which must be plain once all 2000 levels are
    // closed, even though \b was set inside the deepest one.
    row("groups beyond the saved depth", "{\\rtf1 " + QByteArray(2000, '{') + "\\b deep" +
        QByteArray(2000, '}') + "after}", "deepafter", "a", plain);
}

void TestRtfReader::readsEachFeature()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);
    QFETCH(QString, probe);
    QFETCH(Expected, expected);

    QTextDocument doc;
    readRtf(rtf, doc);
    QCOMPARE(blocksText(doc), text);

    // The probe's first occurrence in the expected text gives the character position whose formats
    // are checked.
    const int index = text.indexOf(probe);
    QVERIFY(index >= 0);
    const QTextCursor cursor = cursorAfter(doc, index);
    const QTextCharFormat format = cursor.charFormat();
    QCOMPARE(format.fontWeight() >= QFont::Bold, expected.bold);
    QCOMPARE(format.fontItalic(), expected.italic);
    QCOMPARE(format.fontUnderline(), expected.underline);
    QCOMPARE(format.fontPointSize(), expected.points);
    // An automatic colour must leave the foreground unset, so the text takes the viewer's colour.
    if (expected.color.isValid())
        QCOMPARE(format.foreground().color(), expected.color);
    else
        QVERIFY(!format.hasProperty(QTextFormat::ForegroundBrush));
    QCOMPARE(cursor.blockFormat().alignment(), expected.alignment);
}

void TestRtfReader::fontTableGivesFamilies()
{
    QTextDocument doc;
    // The \fprq and \fcharset words and the nested \*\panose destination must not leak into the
    // family names.
    readRtf("{\\rtf1\\deff0{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 Arial;}"
            "{\\f1\\froman{\\*\\panose 02020603050405020304}Times New Roman;}}"
            "a\\f1 b\\f7 c}",
            doc);
    QCOMPARE(blocksText(doc), QStringLiteral("abc"));

    const QTextCharFormat a = cursorAfter(doc, 0).charFormat();
    QCOMPARE(a.fontFamilies().toStringList(), QStringList{"Arial"});
    // \fswiss gives a sans-serif style hint and \froman a serif one.
    QCOMPARE(a.fontStyleHint(), QFont::SansSerif);
    const QTextCharFormat b = cursorAfter(doc, 1).charFormat();
    QCOMPARE(b.fontFamilies().toStringList(), QStringList{"Times New Roman"});
    QCOMPARE(b.fontStyleHint(), QFont::Serif);
    // A font missing from the table falls back to the default one.
    QCOMPARE(cursorAfter(doc, 2).charFormat().fontFamilies().toStringList(), QStringList{"Arial"});
}

// Spacing is made of empty paragraphs: their height comes from the size at their mark.
void TestRtfReader::emptyParagraphKeepsItsSize()
{
    QTextDocument doc;
    // \fs8 is 4 points and \fs22 is 11 points; the three paragraph marks give two empty blocks and
    // one "x", and the trailing mark adds no block.
    readRtf(document("\\fs8\\par\\fs22\\par\\fs22 x\\par"), doc);
    QCOMPARE(doc.blockCount(), 3);
    QCOMPARE(doc.begin().charFormat().fontPointSize(), 4.0);
    QCOMPARE(doc.begin().next().charFormat().fontPointSize(), 11.0);

    doc.setTextWidth(400);
    QAbstractTextDocumentLayout* layout = doc.documentLayout();
    const qreal small = layout->blockBoundingRect(doc.begin()).height();
    const qreal emptyLarge = layout->blockBoundingRect(doc.begin().next()).height();
    const qreal text = layout->blockBoundingRect(doc.lastBlock()).height();
    QVERIFY(small > 0);
    // An empty 4-point paragraph must be well under the height of an 11-point text line, here
    // under 60 % of it.
    QVERIFY2(small < 0.6 * text, qPrintable(QStringLiteral("%1 vs %2").arg(small).arg(text)));
    // An empty paragraph at the text's size is exactly as tall as a line of text.
    QCOMPARE(emptyLarge, text);
}

void TestRtfReader::finalParagraphMarkAddsNoBlock()
{
    QTextDocument doc;
    // A trailing \par only ends the last paragraph; a second one adds a single empty block.
    readRtf(document("a\\par"), doc);
    QCOMPARE(doc.blockCount(), 1);
    readRtf(document("a\\par\\par"), doc);
    QCOMPARE(doc.blockCount(), 2);
    QCOMPARE(blocksText(doc), QStringLiteral("a\n"));
}

void TestRtfReader::tabStopsFollowTheDefaultTab()
{
    QTextDocument doc;
    readRtf(document("a"), doc);
    // With no \deftab the stop distance is 48, for the 720-twip default.
    QCOMPARE(doc.defaultTextOption().tabStopDistance(), 48.0); // half an inch
    readRtf("{\\rtf1\\deftab360 a}", doc);
    // \deftab360 is half the default, so the distance scales to 360 / 720 × 48 = 24.
    QCOMPARE(doc.defaultTextOption().tabStopDistance(), 24.0);
}

void TestRtfReader::replacesPreviousContent()
{
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("old\ntext"));
    // Reading into a document that already holds text must leave only the new content.
    readRtf(document("new"), doc);
    QCOMPARE(blocksText(doc), QStringLiteral("new"));
}

void TestRtfReader::survivesMalformedInput_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("readable"); // text that must still be shown

    // 64 KiB of random bytes from the fixed seed 7, so every run reads the same garbage.
    QByteArray garbage(65536, '\0');
    QRandomGenerator random(7);
    for (char& c : garbage)
        c = static_cast<char>(random.bounded(256));
    QByteArray braceGarbage;
    for (int i = 0; i < 20000; ++i)
        braceGarbage += "{}\\'"[random.bounded(4)];

    // An empty "readable" string is contained in any output, so these rows only check that reading
    // survives.
    QTest::newRow("empty") << QByteArray() << QString();
    QTest::newRow("lone opening brace") << QByteArray("{") << QString();
    QTest::newRow("closing braces only") << QByteArray(10000, '}') << QString();
    QTest::newRow("unclosed document") << QByteArray("{\\rtf1 {\\b abc") << "abc";
    QTest::newRow("stray closing brace") << QByteArray("abc}}}def") << "abc";
    QTest::newRow("not rtf at all") << QByteArray("just words") << "just words";
    QTest::newRow("backslash at the end") << QByteArray("{\\rtf1 abc\\") << "abc";
    QTest::newRow("escape without digits") << QByteArray("{\\rtf1 abc\\'") << "abc";
    QTest::newRow("escape with one digit") << QByteArray("{\\rtf1 abc\\'e") << "abc";
    QTest::newRow("escape with bad digits") << QByteArray("{\\rtf1 ab\\'zzc}") << "abzzc";
    // Font sizes, colour indexes and skip counts past the int range must not overflow into wrong
    // or endless reads.
    QTest::newRow("huge font size") << QByteArray("{\\rtf1\\fs99999999999999999999999 big}") << "big";
    QTest::newRow("negative font size") << QByteArray("{\\rtf1\\fs-40 neg}") << "neg";
    QTest::newRow("huge colour index") << QByteArray("{\\rtf1\\cf-99999999999 c\\cf2147483648 d}") << "cd";
    QTest::newRow("huge colour components")
        << QByteArray("{\\rtf1{\\colortbl;\\red99999\\green-5\\blue1;}\\cf1 c}") << "c";
    QTest::newRow("huge unicode") << QByteArray("{\\rtf1 a\\u99999999 b\\u-99999999 c}") << "a";
    QTest::newRow("huge unicode skip") << QByteArray("{\\rtf1 a\\uc2147483647\\u233 bcdef}") << "a";
    // A \bin length past the input must stop at the end of the data; only the text before it is
    // required.
    QTest::newRow("huge binary length") << QByteArray("{\\rtf1 a\\bin999999999999 xyz}") << "a";
    QTest::newRow("negative binary length") << QByteArray("{\\rtf1 a\\bin-5 b}") << "ab";
    QTest::newRow("huge default tab") << QByteArray("{\\rtf1\\deftab2147483647 a\\tab b}") << "a\tb";
    QTest::newRow("very long control word") << "{\\rtf1 a\\" + QByteArray(100000, 'x') + "5 b}" << "ab";
    QTest::newRow("very long number") << "{\\rtf1 a\\fs" + QByteArray(100000, '9') + " b}" << "ab";
    // 200000 unclosed groups must neither exhaust the stack nor lose the text inside.
    QTest::newRow("unclosed deep nesting") << "{\\rtf1 " + QByteArray(200000, '{') + "deep" << "deep";
    QTest::newRow("unclosed font table") << QByteArray("{\\rtf1{\\fonttbl{\\f0 Arial") << QString();
    QTest::newRow("unclosed colour table") << QByteArray("{\\rtf1{\\colortbl;\\red1") << QString();
    // The literal holds a NUL, so the byte array is built with an explicit length; sizeof − 1
    // leaves out the terminator.
    static const char kControls[] = "{\\rtf1 a\0b\x01\x1f\x7f" "c}";
    QTest::newRow("control characters") << QByteArray(kControls, sizeof kControls - 1) << "abc";
    QTest::newRow("escaped control characters") << QByteArray("{\\rtf1 a\\'0d\\'00\\'0ab}") << "ab";
    QTest::newRow("document structure characters") << QByteArray("{\\rtf1 a\\u64976?\\u64977?\\u65532?"
                                                                 "\\u8233?\\u13?b}")
                                                    << "a";
    QTest::newRow("surrogate halves alone") << QByteArray("{\\rtf1 a\\u-10179?b\\u-9216?c}") << "a";
    // 20000 paragraph marks in a row, to check that a large document is still read through to its
    // end.
    QTest::newRow("many paragraphs") << "{\\rtf1 " + QByteArray("\\par ").repeated(20000) + "end}" << "end";
    QTest::newRow("binary garbage") << garbage << QString();
    QTest::newRow("brace and escape garbage") << braceGarbage << QString();
    // Garbage after a valid start must not wipe out the text already read.
    QTest::newRow("garbage after a good start") << "{\\rtf1 good " + garbage << "good";
}

void TestRtfReader::survivesMalformedInput()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, readable);

    QTextDocument doc;
    readRtf(rtf, doc);
    // The text must hold the readable part, though other characters may come through as well.
    QVERIFY(blocksText(doc).contains(readable));
    // Every character shown came from at least one byte of input (plus the final mark).
    QVERIFY(doc.characterCount() <= rtf.size() + 1);
    // The document stays usable: it lays out and writes back.
    doc.setTextWidth(500);
    // Layout and HTML export run over the whole document, so broken internal structure would show
    // here.
    QVERIFY(doc.size().height() >= 0);
    QVERIFY(!doc.toHtml().isEmpty());
}

QTEST_MAIN(TestRtfReader)
#include "test_rtf_reader.moc"

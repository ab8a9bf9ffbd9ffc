// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The help document embedded in the program, read back paragraph by paragraph.

#include "help/help_document.h"
#include "help_text.h"

#include <QFile>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

using vonel::loadHelpDocument;
using vonel::testing::blocksText;

namespace {

// These match the two colour table entries that sourceIsCodePage1252Rtf looks for in the source.
const QColor kDarkRed(128, 0, 0);
const QColor kGrey(128, 128, 128);

// Bit flags combined with |; a Paragraph.style of -1 means the style is not checked.
enum Style { Regular = 0, Bold = 1, Italic = 2, Underlined = 4 };

// One paragraph as the reader should give it. An empty `text` is an empty spacing
// paragraph; `startsWith` marks prose whose wording only begins as given.
struct Paragraph {
    QString text;
    bool startsWith;
    Qt::Alignment alignment;
    // Checked on the paragraph mark and on every run of the block, so an empty paragraph still has
    // a height.
    double points;
    int style;
    QColor color; // invalid: automatic
};

QByteArray helpRtf()
{
    // Read from the Qt resource; a file that fails to open gives an empty array, which
    // initTestCase rejects.
    QFile file(QStringLiteral(":/Vonel.rtf"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

const Qt::Alignment kLeft = Qt::AlignLeft;
const Qt::Alignment kCentre = Qt::AlignHCenter;

Paragraph spacing(double points)
{
    return {QString(), false, kLeft, points, Regular, QColor()};
}

// Headings are the only underlined paragraphs between sections, and proseStatesTheFacts relies on
// that to find where a section ends.
Paragraph heading(const char16_t* text)
{
    return {QString::fromUtf16(text), false, kLeft, 11, Bold | Underlined, kDarkRed};
}

Paragraph body(const char16_t* start)
{
    return {QString::fromUtf16(start), true, kLeft, 11, Regular, QColor()};
}

// The document from top to bottom: title block, introduction, three sections, closing.
QList<Paragraph> expectedParagraphs()
{
    // Its size must equal the document's block count (checked in initTestCase), and block numbers
    // used elsewhere count from here: the version line is block 3 and the contact paragraph is
    // block 32.
    QList<Paragraph> p;
    p << Paragraph{QStringLiteral("Vonel"), false, kCentre, 16, Bold, kDarkRed};
    p << Paragraph{QString::fromUtf16(u"Entraînement à la lecture des notes d'une partition pour le piano"),
                   false, kCentre, 8, Italic, kDarkRed};
    p << spacing(4);
    // The version line mixes styles; its label is checked on its own.
    p << Paragraph{QString::fromUtf16(u"\t\tVersion : 1.1.2 (Décembre 2009)"), false, kLeft, 10, -1, kGrey};
    p << spacing(10);
    p << body(u"Bienvenue");
    p << spacing(10);
    p << heading(u"Le mode découverte");
    for (const char16_t* start : {u"Ce mode vous montre", u"Il vous suffit", u"C'est le mode actif"})
        p << spacing(4) << body(start);
    p << spacing(10);
    p << heading(u"Le mode entraînement");
    for (const char16_t* start : {u"Ce mode vous entraîne", u"Avant de commencer", u"Le bouton « Départ »",
                                  u"Le bouton « Pause »", u"Quand vous avez terminé"})
        p << spacing(4) << body(start);
    p << spacing(10);
    p << heading(u"Vonel est un programme apprenant");
    p << spacing(4) << body(u"Lorsque vous arrêtez");
    // Fifteen spaces in bold underline: the text is not empty, so its style is checked, and its
    // underline ends the "learning" section in proseStatesTheFacts.
    p << Paragraph{QString(15, u' '), false, kCentre, 11, Bold | Underlined, kDarkRed};
    p << spacing(8);
    p << Paragraph{QStringLiteral("Pour toute remarque"), true, kCentre, 11, Regular, QColor()};
    p << spacing(4);
    p << Paragraph{QStringLiteral("Bonnes lectures !"), false, kCentre, 11, Italic, QColor()};
    p << spacing(11);
    return p;
}

QString styleName(int style)
{
    // Comparing readable strings makes a failure show which of the three flags differs.
    return QStringLiteral("bold %1 italic %2 underlined %3")
        .arg(bool(style & Bold))
        .arg(bool(style & Italic))
        .arg(bool(style & Underlined));
}

int styleOf(const QTextCharFormat& format)
{
    // Any weight from Bold upward counts as bold.
    return (format.fontWeight() >= QFont::Bold ? Bold : 0) | (format.fontItalic() ? Italic : 0) |
           (format.fontUnderline() ? Underlined : 0);
}

QColor colorOf(const QTextCharFormat& format)
{
    // An invalid colour stands for an automatic colour, matching Paragraph.color when no
    // foreground is set.
    return format.hasProperty(QTextFormat::ForegroundBrush) ? format.foreground().color() : QColor();
}

// The French prose keeps no-break spaces where typography wants them.
QString withPlainSpaces(QString text)
{
    return text.replace(QChar(QChar::Nbsp), u' ');
}

} // namespace

// Needed so that Paragraph can be a QTest data column.
Q_DECLARE_METATYPE(Paragraph)

class TestHelpDocument : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void paragraphsInOrder_data();
    void paragraphsInOrder();
    void versionLabelAloneIsUnderlined();
    void everythingIsInArial();
    void lettersAndEllipsesDecoded();
    void proseStatesTheFacts_data();
    void proseStatesTheFacts();
    void sourceIsCodePage1252Rtf();

private:
    QByteArray rtf_;
    // Loaded once in initTestCase and then only read by every slot.
    QTextDocument document_;
};

void TestHelpDocument::initTestCase()
{
    rtf_ = helpRtf();
    QVERIFY(!rtf_.isEmpty());
    loadHelpDocument(document_); // as the window reads it
    // A lost or extra paragraph fails here, before any row runs.
    QCOMPARE(document_.blockCount(), expectedParagraphs().size());
}

void TestHelpDocument::paragraphsInOrder_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<Paragraph>("expected");
    const QList<Paragraph> paragraphs = expectedParagraphs();
    for (int i = 0; i < paragraphs.size(); ++i) {
        // Rows are numbered from 1 and named by their first 24 characters, or "(empty 4 pt)" for a
        // spacing paragraph, so the third row is "3 (empty 4 pt)".
        const QString name = QStringLiteral("%1 %2").arg(i + 1).arg(
            paragraphs[i].text.isEmpty() ? QStringLiteral("(empty %1 pt)").arg(paragraphs[i].points)
                                         : paragraphs[i].text.left(24));
        QTest::newRow(qPrintable(name)) << i << paragraphs[i];
    }
}

void TestHelpDocument::paragraphsInOrder()
{
    QFETCH(int, index);
    QFETCH(Paragraph, expected);

    const QTextBlock block = document_.findBlockByNumber(index);
    QVERIFY(block.isValid());
    const QString text = block.text();
    // Spacing paragraphs must be empty, prose is matched by its opening words with no-break spaces
    // made plain, and everything else must match in full.
    if (expected.text.isEmpty())
        QCOMPARE(text, QString());
    else if (expected.startsWith)
        QVERIFY2(withPlainSpaces(text).startsWith(expected.text), qPrintable(text));
    else
        QCOMPARE(text, expected.text);
    QCOMPARE(block.blockFormat().alignment(), expected.alignment);

    // The paragraph mark sets the height of empty paragraphs; each run sets its own text.
    QList<QTextCharFormat> formats{block.charFormat()};
    for (auto it = block.begin(); !it.atEnd(); ++it)
        formats << it.fragment().charFormat();
    for (const QTextCharFormat& format : formats) {
        QCOMPARE(format.fontPointSize(), expected.points);
        QCOMPARE(colorOf(format), expected.color);
        // Style is skipped for the mixed version line and for empty paragraphs.
        if (expected.style >= 0 && !expected.text.isEmpty())
            QCOMPARE(styleName(styleOf(format)), styleName(expected.style));
    }
}

void TestHelpDocument::versionLabelAloneIsUnderlined()
{
    // Block 3 is the version line.
    const QTextBlock block = document_.findBlockByNumber(3);
    QString underlined;
    QString plain;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        // Apart from underline, every run must be regular.
        QCOMPARE(styleOf(fragment.charFormat()) & ~Underlined, int(Regular));
        (fragment.charFormat().fontUnderline() ? underlined : plain) += fragment.text();
    }
    QCOMPARE(underlined, QStringLiteral("Version :"));
    // The space after the colon belongs to a plain run, so joining the plain runs leaves it before
    // the number.
    QCOMPARE(plain, QString::fromUtf16(u"\t\t 1.1.2 (Décembre 2009)"));
}

void TestHelpDocument::everythingIsInArial()
{
    for (QTextBlock block = document_.begin(); block.isValid(); block = block.next()) {
        // Exactly one family is allowed, on the paragraph mark and on every run alike.
        QCOMPARE(block.charFormat().fontFamilies().toStringList(), QStringList{"Arial"});
        for (auto it = block.begin(); !it.atEnd(); ++it)
            QCOMPARE(it.fragment().charFormat().fontFamilies().toStringList(), QStringList{"Arial"});
    }
}

void TestHelpDocument::lettersAndEllipsesDecoded()
{
    const QString text = blocksText(document_);
    // Two ellipsis characters, as many as the escapes counted in sourceIsCodePage1252Rtf.
    QCOMPARE(text.count(QChar(0x2026)), 2);
    for (const char16_t* word : {u"Entraînement", u"à", u"découverte", u"Décembre", u"Arrêt"})
        QVERIFY2(text.contains(QString::fromUtf16(word)), qPrintable(QString::fromUtf16(word)));
    // No escape or control word leaked into the text.
    for (QChar c : {QChar(u'\\'), QChar(u'{'), QChar(u'}'), QChar(QChar::ReplacementCharacter)})
        QVERIFY2(!text.contains(c), qPrintable(QString(c)));
}

// Each section states its facts; a few words per fact catch a lost or misplaced sentence.
void TestHelpDocument::proseStatesTheFacts_data()
{
    QTest::addColumn<QString>("heading"); // the paragraphs after it, up to the next heading
    QTest::addColumn<QStringList>("words");

    // The introduction is gathered from the blocks after the version line.
    QTest::newRow("introduction") << QString::fromUtf16(u"\t\tVersion")
                                  << QStringList{"deux modes", QString::fromUtf16(u"découverte"),
                                                 QString::fromUtf16(u"entraînement")};
    QTest::newRow("discovery") << QString::fromUtf16(u"Le mode découverte")
                               << QStringList{"clavier", "touches", "nom usuel", "droite", "gauche",
                                              QString::fromUtf16(u"démarrage"),
                                              QString::fromUtf16(u"Arrêt")};
    QTest::newRow("training") << QString::fromUtf16(u"Le mode entraînement")
                              << QStringList{"rythme", "secondes", QString::fromUtf16(u"Départ"),
                                             "autant de fois", "sonner", "compte", "2 secondes",
                                             "sans aucun son", "Pause", "vrai piano", "tout moment",
                                             QString::fromUtf16(u"Arrêt"),
                                             QString::fromUtf16(u"mode découverte")};
    QTest::newRow("learning") << QStringLiteral("Vonel est un programme apprenant")
                              << QStringList{QString::fromUtf16(u"Arrêt"), "tenir compte", "oui",
                                             "mieux choisir", "prochains", "hasard", "progression",
                                             "adaptant"};
}

void TestHelpDocument::proseStatesTheFacts()
{
    QFETCH(QString, heading);
    QFETCH(QStringList, words);

    QTextBlock block = document_.begin();
    // The first block that starts with the heading text is taken; a missing heading fails the next
    // check.
    while (block.isValid() && !block.text().startsWith(heading))
        block = block.next();
    QVERIFY(block.isValid());
    QString section;
    // Gathering stops at the next block whose paragraph mark is underlined; the "learning" section
    // stops at the fifteen-space line. Blocks are joined with spaces, so a word can be found even
    // when it spans two paragraphs.
    for (block = block.next(); block.isValid() && !block.charFormat().fontUnderline();
         block = block.next())
        section += withPlainSpaces(block.text()) + u' ';
    for (const QString& word : words)
        QVERIFY2(section.contains(word), qPrintable(word));
}

void TestHelpDocument::sourceIsCodePage1252Rtf()
{
    // The header sets code page 1252 and the default font and language that the document is read
    // with.
    QVERIFY(rtf_.startsWith("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1036\\deflangfe1036"));
    QVERIFY(rtf_.contains("{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 Arial;}}"));
    QVERIFY(rtf_.contains("{\\colortbl ;\\red128\\green0\\blue0;\\red128\\green128\\blue128;}"));
    // Plain 7-bit text: every accented letter and ellipsis is an escape.
    for (char c : rtf_)
        QVERIFY(static_cast<unsigned char>(c) < 0x80);
    QCOMPARE(rtf_.count("\\'85"), 2);
    // The contact paragraph ends with the address.
    QVERIFY(document_.findBlockByNumber(32).text().endsWith(QStringLiteral("@example.org")));
}

QTEST_MAIN(TestHelpDocument)
#include "test_help_document.moc"

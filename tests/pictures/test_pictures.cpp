// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks the embedded pictures: present, at their pixel sizes, with their ink where the
// staff and the piano expect it (the window shows them unscaled, pixel for pixel).
#include <QImage>
#include <QtTest>

#include <algorithm>
#include <cmath>

namespace {

QImage picture(const QString& name)
{
    return QImage(QStringLiteral(":/pictures/") + name).convertToFormat(QImage::Format_ARGB32);
}

// Ink: an opaque pixel darker than mid grey.
bool ink(const QImage& image, int x, int y)
{
    const QRgb p = image.pixel(x, y);
    return qAlpha(p) == 255 && qGray(p) < 128;
}

// Any mark at all on a white ground, the soft rims of the clefs included.
bool marked(const QImage& image, int x, int y)
{
    return qGray(image.pixel(x, y)) < 255;
}

bool transparent(const QImage& image, int x, int y)
{
    return qAlpha(image.pixel(x, y)) == 0;
}

// Number of separate runs of pixels matching `match` along row y.
template <typename Match>
int runsOnRow(const QImage& image, int y, Match match)
{
    int runs = 0;
    bool inside = false;
    for (int x = 0; x < image.width(); ++x) {
        const bool m = match(image, x, y);
        if (m && !inside)
            ++runs;
        inside = m;
    }
    return runs;
}

struct InkBox {
    int firstRow = -1, lastRow = -1;
    double centreRow = 0.0;   // mean row of the ink
};

// The rows holding ink within columns [x0, x1].
InkBox inkBox(const QImage& image, int x0, int x1)
{
    InkBox box;
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = x0; x <= x1; ++x)
            if (ink(image, x, y)) {
                if (box.firstRow < 0)
                    box.firstRow = y;
                box.lastRow = y;
                box.centreRow += y;
                ++count;
            }
    if (count > 0)
        box.centreRow /= count;
    return box;
}

double meanInkColumn(const QImage& image, int y, int x0, int x1)
{
    double sum = 0.0;
    int count = 0;
    for (int x = x0; x <= x1; ++x)
        if (ink(image, x, y)) {
            sum += x;
            ++count;
        }
    return count > 0 ? sum / count : -1.0;
}

} // namespace

class TestPictures : public QObject {
    Q_OBJECT

private slots:
    void embeddedAtTheirSize_data();
    void embeddedAtTheirSize();
    void staffPicturesAreOpaqueBlackOnWhite_data();
    void staffPicturesAreOpaqueBlackOnWhite();
    void clefsStandOnTheirLines();
    void noteHeadAndStem_data();
    void noteHeadAndStem();
    void flatBowlIsCentredOnTheNote();
    void sharpBarsStraddleTheNote();
    void cursorPointsWithTheFingertip();
    void iconShowsOneOctave_data();
    void iconShowsOneOctave();
    void woodIsWarmBrownHorizontalGrain();
};

void TestPictures::embeddedAtTheirSize_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::newRow("wood") << "wood.jpg" << QSize(785, 233);
    QTest::newRow("clefs") << "clefs.png" << QSize(31, 105);
    QTest::newRow("note stem up") << "note_stem_up.png" << QSize(14, 34);
    QTest::newRow("note stem down") << "note_stem_down.png" << QSize(14, 34);
    QTest::newRow("flat") << "flat.png" << QSize(10, 23);
    QTest::newRow("sharp") << "sharp.png" << QSize(11, 26);
    QTest::newRow("hand cursor") << "hand_cursor.png" << QSize(32, 32);
    QTest::newRow("icon 32") << "icon_32.png" << QSize(32, 32);
    QTest::newRow("icon 16") << "icon_16.png" << QSize(16, 16);
}

void TestPictures::embeddedAtTheirSize()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);
    const QImage image = picture(name);
    QVERIFY2(!image.isNull(), qPrintable(name + " is not embedded or does not decode"));
    QCOMPARE(image.size(), size);
}

void TestPictures::staffPicturesAreOpaqueBlackOnWhite_data()
{
    QTest::addColumn<QString>("name");
    for (const char* name : {"clefs.png", "note_stem_up.png", "note_stem_down.png", "flat.png", "sharp.png"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

// The staff lines lie in front of these pictures and must stay unbroken over them, while
// the pictures hide whatever lies behind: an opaque white ground with grey-scale ink.
void TestPictures::staffPicturesAreOpaqueBlackOnWhite()
{
    QFETCH(QString, name);
    const QImage image = picture(name);
    QVERIFY(!image.isNull());
    int inkPixels = 0, groundPixels = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            QCOMPARE(qAlpha(p), 255);
            QVERIFY2(qRed(p) == qGreen(p) && qGreen(p) == qBlue(p), "not grey");
            inkPixels += ink(image, x, y);
            groundPixels += qGray(p) == 255;
        }
    QVERIFY(inkPixels > 0);
    QVERIFY(groundPixels > image.width() * image.height() / 2);
}

// The picture stands at panel pixel (32, 20): the treble staff's G line (panel row 56)
// is picture row 36, the bass staff's F line (panel row 104) is picture row 84.
void TestPictures::clefsStandOnTheirLines()
{
    const QImage clefs = picture(QStringLiteral("clefs.png"));
    QVERIFY(!clefs.isNull());

    for (int y = 0; y < clefs.height(); ++y)
        for (int x = 0; x < clefs.width(); ++x)
            if (marked(clefs, x, y))
                QVERIFY2(y <= 57 || y >= 76, qPrintable(QStringLiteral("mark between the clefs, row %1").arg(y)));

    // The treble clef fills its band: its curl at the top, its tail near row 57.
    const InkBox treble = inkBox(clefs.copy(0, 0, 31, 58), 0, 30);
    QVERIFY(treble.firstRow <= 1);
    QVERIFY(treble.lastRow >= 53);
    // Its spiral winds around the G line: the outer loop, the stem and the inner curl cross row 36.
    QVERIFY(runsOnRow(clefs, 36, ink) >= 3);

    // The bass clef starts at the top line (row 76) and its two dots sit either side of
    // the F line: in its rightmost inked column, ink above row 84 and below, none on it.
    const QImage bass = clefs.copy(0, 76, 31, 29);
    const InkBox bassBox = inkBox(bass, 0, 30);
    QVERIFY(bassBox.firstRow >= 0 && bassBox.firstRow <= 2);
    int dotsColumn = -1;
    for (int x = 0; x < bass.width(); ++x)
        for (int y = 0; y < bass.height(); ++y)
            if (ink(bass, x, y))
                dotsColumn = x;
    QVERIFY(dotsColumn > 0);
    bool above = false, below = false;
    for (int y = 0; y < bass.height(); ++y)
        if (ink(bass, dotsColumn, y)) {
            QVERIFY2(y + 76 != 84, "a dot lies on the F line");
            (y + 76 < 84 ? above : below) = true;
        }
    QVERIFY(above);
    QVERIFY(below);
    // The clef's body, left of the dots, crosses the F line.
    bool bodyOnLine = false;
    for (int x = 0; x < dotsColumn - 2; ++x)
        bodyOnLine |= ink(clefs, x, 84);
    QVERIFY(bodyOnLine);
}

void TestPictures::noteHeadAndStem_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("stemColumn");
    QTest::addColumn<int>("stemFirstRow");
    QTest::addColumn<int>("stemLastRow");
    QTest::addColumn<int>("headFirstRow");
    QTest::addColumn<int>("headLastRow");
    QTest::addColumn<double>("headCentre");
    // HeadTop puts row 29 (stem up) or row 4 (stem down) on the note's line or space.
    QTest::newRow("stem up") << "note_stem_up.png" << 13 << 0 << 28 << 25 << 33 << 29.0;
    QTest::newRow("stem down") << "note_stem_down.png" << 0 << 5 << 33 << 0 << 8 << 4.0;
}

void TestPictures::noteHeadAndStem()
{
    QFETCH(QString, name);
    QFETCH(int, stemColumn);
    QFETCH(int, stemFirstRow);
    QFETCH(int, stemLastRow);
    QFETCH(int, headFirstRow);
    QFETCH(int, headLastRow);
    QFETCH(double, headCentre);
    const QImage note = picture(name);
    QVERIFY(!note.isNull());

    for (int y = stemFirstRow; y <= stemLastRow; ++y)
        QVERIFY2(ink(note, stemColumn, y), qPrintable(QStringLiteral("stem broken at row %1").arg(y)));
    // A one-pixel stem: the column beside it is blank along the stem.
    const int beside = stemColumn == 0 ? 1 : stemColumn - 1;
    const int clearFrom = stemColumn == 0 ? headLastRow + 1 : 0;
    const int clearTo = stemColumn == 0 ? note.height() - 1 : headFirstRow - 1;
    for (int y = clearFrom; y <= clearTo; ++y)
        QVERIFY(!ink(note, beside, y));

    const int x0 = stemColumn == 0 ? 1 : 0;
    const int x1 = stemColumn == 0 ? note.width() - 1 : note.width() - 2;
    const InkBox head = inkBox(note, x0, x1);
    QCOMPARE(head.firstRow, headFirstRow);
    QCOMPARE(head.lastRow, headLastRow);
    QVERIFY2(std::abs(head.centreRow - headCentre) <= 0.5, qPrintable(QString::number(head.centreRow)));
    // Filled, and slanted like an engraved head: its top leans right of its bottom.
    QVERIFY(ink(note, (x0 + x1) / 2, qRound(headCentre)));
    QVERIFY(meanInkColumn(note, headFirstRow, x0, x1) > meanInkColumn(note, headLastRow, x0, x1) + 1.5);
}

// The flat's Top is the note's centre less 16 to 17 pixels: its bowl, rows 12 to 20,
// must surround row 16.
void TestPictures::flatBowlIsCentredOnTheNote()
{
    const QImage flat = picture(QStringLiteral("flat.png"));
    QVERIFY(!flat.isNull());
    for (int y = 0; y <= 20; ++y)
        QVERIFY2(ink(flat, 0, y), qPrintable(QStringLiteral("stem broken at row %1").arg(y)));
    const InkBox bowl = inkBox(flat, 2, flat.width() - 1);
    QCOMPARE(bowl.firstRow, 12);
    QCOMPARE(bowl.lastRow, 20);
    QVERIFY(std::abs(bowl.centreRow - 16.0) <= 1.0);
    // Open: the inside of the bowl is white.
    QVERIFY(!ink(flat, 3, 16));
}

// The sharp's Top is the note's centre less about 13 pixels: its bars, centred on rows
// 8 and 16, lie one staff space apart either side of the note.
void TestPictures::sharpBarsStraddleTheNote()
{
    const QImage sharp = picture(QStringLiteral("sharp.png"));
    QVERIFY(!sharp.isNull());

    int uprights = 0;
    for (int x = 0; x < sharp.width(); ++x) {
        bool full = true;
        for (int y = 0; y < sharp.height(); ++y)
            full &= ink(sharp, x, y);
        uprights += full;
    }
    QCOMPARE(uprights, 2);

    // A bar row: the ink runs unbroken from the left edge across both uprights.
    QList<int> barRows;
    for (int y = 0; y < sharp.height(); ++y) {
        bool across = true;
        for (int x = 1; x <= 8; ++x)
            across &= ink(sharp, x, y);
        if (across)
            barRows << y;
    }
    QVERIFY(!barRows.isEmpty());
    double upper = 0, lower = 0;
    int upperCount = 0, lowerCount = 0;
    for (int y : barRows) {
        QVERIFY2((y >= 6 && y <= 10) || (y >= 14 && y <= 18), qPrintable(QStringLiteral("bar ink on row %1").arg(y)));
        if (y <= 12) {
            upper += y;
            ++upperCount;
        } else {
            lower += y;
            ++lowerCount;
        }
    }
    QVERIFY(upperCount > 0 && lowerCount > 0);
    QVERIFY(std::abs(upper / upperCount - 8.0) <= 1.0);
    QVERIFY(std::abs(lower / lowerCount - 16.0) <= 1.0);

    // The bars rise to the right: on the left edge the upper bar lies lower than on the right.
    const InkBox leftEdge = inkBox(sharp.copy(0, 0, 11, 13), 0, 0);
    const InkBox rightEdge = inkBox(sharp.copy(0, 0, 11, 13), 10, 10);
    QVERIFY(leftEdge.centreRow > rightEdge.centreRow);
}

// The window sets the hot spot at (12, 1): that must be the tip of the raised finger.
void TestPictures::cursorPointsWithTheFingertip()
{
    const QImage hand = picture(QStringLiteral("hand_cursor.png"));
    QVERIFY(!hand.isNull());
    QVERIFY(hand.hasAlphaChannel());
    QVERIFY(ink(hand, 12, 1));
    QVERIFY(transparent(hand, 12, 0));
    for (int y = 2; y < 8; ++y)
        QVERIFY(transparent(hand, 8, y));   // nothing but the finger near the tip
    for (const QPoint corner : {QPoint(0, 0), QPoint(31, 0), QPoint(0, 31), QPoint(31, 31)})
        QVERIFY(transparent(hand, corner.x(), corner.y()));

    int white = 0, blue = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const QRgb p = hand.pixel(x, y);
            if (qAlpha(p) != 255)
                continue;
            white += qRed(p) == 255 && qGreen(p) == 255 && qBlue(p) == 255;
            if (qBlue(p) >= 128 && qRed(p) < 64 && qGreen(p) < 64) {
                ++blue;
                QVERIFY2(y > 16, "the cuff is at the bottom of the hand");
            }
        }
    QVERIFY(white > 100);
    QVERIFY(blue > 20);
}

void TestPictures::iconShowsOneOctave_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("whiteRuns");   // on a row below the black keys
    QTest::newRow("32 x 32, grey lines between the keys") << "icon_32.png" << 7;
    QTest::newRow("16 x 16, no lines") << "icon_16.png" << 1;
}

void TestPictures::iconShowsOneOctave()
{
    QFETCH(QString, name);
    QFETCH(int, whiteRuns);
    const QImage icon = picture(name);
    QVERIFY(!icon.isNull());
    const int last = icon.width() - 1;
    for (const QPoint corner : {QPoint(0, 0), QPoint(last, 0), QPoint(0, last), QPoint(last, last)})
        QVERIFY(transparent(icon, corner.x(), corner.y()));

    const auto black = [](const QImage& image, int x, int y) {
        const QRgb p = image.pixel(x, y);
        return qAlpha(p) == 255 && qGray(p) < 40;
    };
    const auto white = [](const QImage& image, int x, int y) {
        const QRgb p = image.pixel(x, y);
        return qAlpha(p) == 255 && qGray(p) == 255;
    };
    int mostBlackKeys = 0, lowestBlackRow = -1, lowestWhiteRow = -1;
    for (int y = 0; y < icon.height(); ++y) {
        const int keys = runsOnRow(icon, y, black);
        mostBlackKeys = std::max(mostBlackKeys, keys);
        if (keys > 0)
            lowestBlackRow = y;
        if (runsOnRow(icon, y, white) > 0)
            lowestWhiteRow = y;
    }
    QCOMPARE(mostBlackKeys, 5);
    QVERIFY(lowestWhiteRow > lowestBlackRow);
    QCOMPARE(runsOnRow(icon, lowestWhiteRow, white), whiteRuns);
}

void TestPictures::woodIsWarmBrownHorizontalGrain()
{
    const QImage wood = picture(QStringLiteral("wood.jpg"));
    QVERIFY(!wood.isNull());
    double r = 0, g = 0, b = 0, grey = 0, grey2 = 0, along = 0, across = 0;
    const int n = wood.width() * wood.height();
    for (int y = 0; y < wood.height(); ++y)
        for (int x = 0; x < wood.width(); ++x) {
            const QRgb p = wood.pixel(x, y);
            r += qRed(p);
            g += qGreen(p);
            b += qBlue(p);
            grey += qGray(p);
            grey2 += double(qGray(p)) * qGray(p);
            if (x > 0)
                along += std::abs(qGray(p) - qGray(wood.pixel(x - 1, y)));
            if (y > 0)
                across += std::abs(qGray(p) - qGray(wood.pixel(x, y - 1)));
        }
    r /= n;
    g /= n;
    b /= n;
    grey /= n;
    // Warm mid-brown: red over green over blue, neither dark nor pale.
    QVERIFY2(r > g + 20 && g > b + 15, qPrintable(QStringLiteral("mean %1 %2 %3").arg(r).arg(g).arg(b)));
    QVERIFY(grey > 60 && grey < 170);
    // Grain, not a flat colour; and it runs along x: neighbours differ less along a row.
    QVERIFY(std::sqrt(grey2 / n - grey * grey) > 6.0);
    QVERIFY(along * 1.5 < across);
}

QTEST_GUILESS_MAIN(TestPictures)
#include "test_pictures.moc"

// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The key map from the key rectangles, and the hit test over its two rows.

#include "model/key_map.h"
#include "support/laid_out_geometry.h"

#include <QtTest>

using namespace vonel;
using vonel::testing::laidOutKeyboard;

namespace {

// The hit tests read these values as rows in twips: y 1800 to 2775 is the upper row, where black
// keys can be hit, and y 2776 to 3315 is the lower row, where only white keys can. Anything
// outside 1800 to 3315 hits no key.
const KeyRows kRows{1800, 975, 1800, 1515};

// A zero-filled map is built again on every call, so each test gets a map that no other test has
// touched.
KeyMap laidOutMap()
{
    KeyMap map{};
    BuildKeyMap(map, laidOutKeyboard());
    return map;
}

} // namespace

class TestKeyMap : public QObject {
    Q_OBJECT
private slots:
    void firstOctave();
    void otherOctavesShift();
    void hitTest_data();
    void hitTest();
    void boundariesFollowTheRectangles();
};

// Upper and lower left boundaries and the default spelling for the twelve keys of the lowest
// octave. A black key's lower boundary is 11775, one twip past the last hit-testable x of 11774,
// so the lower row can never return it. Default spellings index the 17-per-octave note table, so
// keys 3 and 10 default to the flats Mib and Sib.
void TestKeyMap::firstOctave()
{
    const KeyMap map = laidOutMap();
    const std::array<int, 12> upper{0, 240, 555, 720, 1035, 1260, 1470, 1785, 1950, 2265, 2430, 2745};
    const std::array<int, 12> lower{0, 11775, 420, 11775, 840, 1260, 11775, 1680, 11775, 2100, 11775, 2520};
    const std::array<int, 12> spelling{0, 1, 3, 5, 6, 7, 8, 10, 11, 13, 15, 16};
    for (size_t t = 0; t < 12; ++t) {
        QCOMPARE(map[t].UpperLeft, upper[t]);
        QCOMPARE(map[t].LowerLeft, lower[t]);
        QCOMPARE(map[t].DefaultSpelling, spelling[t]);
    }
}

// Each octave moves the boundaries right by 2940 twips and the spellings up by 17. Black keys keep
// 11775 rather than being shifted. Key 47 checks the arithmetic: 2745 + 3 × 2940 = 11565, 2520 +
// 8820 = 11340, and 16 + 3 × 17 = 67.
void TestKeyMap::otherOctavesShift()
{
    const KeyMap map = laidOutMap();
    for (size_t k = 12; k < 48; ++k) {
        const size_t t = k % 12;
        const int octave = static_cast<int>(k / 12);
        QCOMPARE(map[k].UpperLeft, map[t].UpperLeft + 2940 * octave);
        QCOMPARE(map[k].LowerLeft, isBlackKey(static_cast<int>(k)) ? 11775 : map[t].LowerLeft + 2940 * octave);
        QCOMPARE(map[k].DefaultSpelling, map[t].DefaultSpelling + 17 * octave);
    }
    QCOMPARE(map[47].UpperLeft, 11565);
    QCOMPARE(map[47].LowerLeft, 11340);
    QCOMPARE(map[47].DefaultSpelling, 67);
}

// In each row the expected key is the one whose boundary in that row is the largest not above x.
// For example, at x 11300 in the lower row, key 45 starts at 10920, key 47 at 11340, and black key
// 46 is out of reach, so the result is 45.
void TestKeyMap::hitTest_data()
{
    QTest::addColumn<float>("x");
    QTest::addColumn<float>("y");
    QTest::addColumn<int>("key"); // -1: ignored

    // x 239 is one twip short of Do#'s upper boundary at 240.
    QTest::newRow("low Do, top edge") << 239.f << 1800.f << 0;
    QTest::newRow("Do# starts at its left") << 240.f << 1800.f << 1;
    QTest::newRow("bottom of black keys is upper row") << 500.f << 2775.f << 1;
    QTest::newRow("just below black keys") << 500.f << 2776.f << 2;
    QTest::newRow("lower row never black") << 300.f << 3000.f << 0;
    QTest::newRow("Fa over the Mi overlap, upper") << 1265.f << 2000.f << 5;
    QTest::newRow("Fa over the Mi overlap, lower") << 1265.f << 3000.f << 5;
    QTest::newRow("Ré right of Do#, upper") << 555.f << 2000.f << 2;
    QTest::newRow("Do# last twip") << 554.9f << 2000.f << 1;
    QTest::newRow("top Si") << 11600.f << 2000.f << 47;
    QTest::newRow("top black key") << 11300.f << 2000.f << 46;
    QTest::newRow("top La under the black key") << 11300.f << 3000.f << 45;
    QTest::newRow("right edge of the panel") << 11774.f << 3315.f << 47;
    QTest::newRow("bottom of white keys") << 100.f << 3315.f << 0;
    QTest::newRow("above the keys") << 500.f << 1799.f << -1;
    QTest::newRow("below the keys") << 500.f << 3316.f << -1;
    QTest::newRow("name band") << 6000.f << 900.f << -1;
    QTest::newRow("left of every boundary") << -1.f << 2000.f << -1;
    QTest::newRow("middle C, lower") << 5900.f << 3000.f << 24;
    QTest::newRow("Si below middle C, upper") << 5700.f << 2000.f << 23;
}

void TestKeyMap::hitTest()
{
    QFETCH(float, x);
    QFETCH(float, y);
    QFETCH(int, key);
    // `value_or(-1)` turns "no key" into the -1 used by the data rows.
    const std::optional<int32_t> hit = keyAt(laidOutMap(), kRows, x, y);
    QCOMPARE(hit.value_or(-1), key);
}

void TestKeyMap::boundariesFollowTheRectangles()
{
    KeyboardGeometry g = laidOutKeyboard();
    g.width[1] = 400.5f; // a wider Do#: Ré starts at its new right edge, rounded half to even
    g.left[2] = 430.5f;
    KeyMap map{};
    BuildKeyMap(map, g);
    // Do#'s upper boundary of 240 plus its width of 400.5 gives 640.5, which rounds to 640. The
    // left of 430.5 rounds to 430. An upper-row x of 600 therefore still falls on Do#.
    QCOMPARE(map[2].UpperLeft, 640);
    QCOMPARE(map[2].LowerLeft, 430);
    const std::optional<int32_t> hit = keyAt(map, kRows, 600, 2000);
    QCOMPARE(hit.value_or(-1), 1);
}

QTEST_APPLESS_MAIN(TestKeyMap)
#include "test_key_map.moc"

// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/key_map.h"

#include "model/note_table.h"
#include "model/rounding.h"

namespace vonel {

namespace {

constexpr std::array<bool, 12> kBlack{false, true, false, true, false, false,
                                      true, false, true, false, true, false};

// Discovery spelling of each semitone: three sharps and two flats.
constexpr std::array<int, 12> kDefaultPosition{0, 1, 3, 5, 6, 7, 8, 10, 11, 13, 15, 16};

} // namespace

bool isBlackKey(int key)
{
    return kBlack[static_cast<size_t>(key % 12)];
}

void BuildKeyMap(KeyMap& map, const KeyboardGeometry& g)
{
    for (int octave = 0; octave < kOctaves; ++octave) {
        const int b = 12 * octave;
        for (int t = 0; t < 12; ++t) {
            const size_t k = static_cast<size_t>(b + t);
            if (kBlack[static_cast<size_t>(t)] || t == 0 || t == 5) {
                // A black key, and "Do" and "Fa" with no black key on their left, begin at their own Left.
                map[k].UpperLeft = roundToInt32(g.left[k]);
            } else {
                // Other white keys begin where the black key on their left ends.
                map[k].UpperLeft = roundToInt32(g.left[k - 1] + g.width[k - 1]);
            }
        }
        for (int t = 0; t < 12; ++t) {
            const size_t k = static_cast<size_t>(b + t);
            map[k].LowerLeft = roundToInt32(kBlack[static_cast<size_t>(t)] ? g.panelWidth : g.left[k]);
        }
        for (int t = 0; t < 12; ++t) {
            const size_t k = static_cast<size_t>(b + t);
            map[k].DefaultSpelling = kSpellingsPerOctave * octave + kDefaultPosition[static_cast<size_t>(t)];
        }
    }
}

std::optional<int32_t> keyAt(const KeyMap& map, const KeyRows& rows, float x, float y)
{
    const float blackBottom = rows.blackTop + rows.blackHeight;
    const float whiteRowTop = rows.whiteTop + rows.blackHeight;
    const float whiteBottom = rows.whiteTop + rows.whiteHeight;

    bool upper = false;
    if (y >= rows.blackTop && y <= blackBottom)
        upper = true; // the bottom of the black keys belongs to the upper row
    else if (!(y > whiteRowTop && y <= whiteBottom))
        return std::nullopt;

    for (int k = kKeyCount - 1; k >= 0; --k) {
        const KeyZone& zone = map[static_cast<size_t>(k)];
        const double boundary = upper ? zone.UpperLeft : zone.LowerLeft;
        if (boundary <= static_cast<double>(x))
            return k;
    }
    return std::nullopt;
}

} // namespace vonel

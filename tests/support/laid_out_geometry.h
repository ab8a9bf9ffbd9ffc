// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The staff and the keyboard as the window lays them out, in twips, for tests that build
// the note table or the key map without a window.

#include "model/key_map.h"
#include "model/note_table.h"

#include <array>

namespace vonel::testing {

inline StaffGeometry laidOutStaff()
{
    return StaffGeometry{2415, 2160, 1920, 1800, 1080};
}

// White keys 435 wide every 420, black keys 315 wide.
inline KeyboardGeometry laidOutKeyboard()
{
    constexpr std::array<int, 12> blackOffset{0, 240, 0, 720, 0, 0, 1470, 0, 1950, 0, 2430, 0};
    KeyboardGeometry g;
    int whiteRank = 0;
    for (int k = 0; k < kKeyCount; ++k) {
        if (isBlackKey(k)) {
            g.left[k] = static_cast<float>(2940 * (k / 12) + blackOffset[k % 12]);
            g.width[k] = 315;
        } else {
            g.left[k] = static_cast<float>(420 * whiteRank++);
            g.width[k] = 435;
        }
    }
    g.panelWidth = 11775;
    return g;
}

} // namespace vonel::testing

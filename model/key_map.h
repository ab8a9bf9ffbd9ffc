// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The 48 keys of the piano: their hit-test boundaries and discovery spellings, and the hit test.

#include <array>
#include <cstdint>
#include <optional>

namespace vonel {

inline constexpr int kKeyCount = 48;
inline constexpr int kFirstTrebleKey = 24;

struct KeyZone {
    int32_t UpperLeft = 0;       // twips, left boundary in the black keys' row
    int32_t LowerLeft = 0;       // twips, left boundary below the black keys (out of reach for a black key)
    int32_t DefaultSpelling = 0; // note-table index shown and sounded in discovery
};

using KeyMap = std::array<KeyZone, kKeyCount>;

// What the key map reads from the key rectangles and the piano panel, in twips.
struct KeyboardGeometry {
    std::array<float, kKeyCount> left{};
    std::array<float, kKeyCount> width{};
    float panelWidth = 0;
};

// The two rows of the keyboard as the key rectangles hold them, read at every press.
struct KeyRows {
    float blackTop = 0;
    float blackHeight = 0;
    float whiteTop = 0;
    float whiteHeight = 0;
};

bool isBlackKey(int key);

void BuildKeyMap(KeyMap& map, const KeyboardGeometry& geometry);

// The key under a press at (x, y) in the piano panel's twips, or nothing.
std::optional<int32_t> keyAt(const KeyMap& map, const KeyRows& rows, float x, float y);

} // namespace vonel

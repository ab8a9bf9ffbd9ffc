// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where a real number becomes an integer, it rounds to the nearest one, halves to even.

#include <cmath>
#include <cstdint>

namespace vonel {

// std::nearbyint rounds in the current mode, to-nearest-even unless someone changed it;
// nothing in this program does.
inline double roundHalfEven(double value)
{
    return std::nearbyint(value);
}

inline int32_t roundToInt32(double value)
{
    return static_cast<int32_t>(std::nearbyint(value));
}

} // namespace vonel

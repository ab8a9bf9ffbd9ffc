// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/strike_merge.h"

#include <limits>

namespace vonel {

StrikeMerge::Times StrikeMerge::filled()
{
    Times times;
    // Minus infinity lets each key's first report through, whatever the window.
    times.fill(-std::numeric_limits<double>::infinity());
    return times;
}

bool StrikeMerge::take(Times& own, const Times& other, int32_t key, double timeMs) const
{
    if (key < 0 || key >= kKeys)
        return false;
    // The time is stored even when refused: MIDI at 1000, then heard at 1100 with a 150 ms window,
    // gives false (100 < 150).
    own[static_cast<std::size_t>(key)] = timeMs;
    return timeMs - other[static_cast<std::size_t>(key)] >= windowMs_;
}

} // namespace vonel

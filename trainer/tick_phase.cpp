// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "trainer/tick_phase.h"

#include "trainer/clock.h"

#include <cmath>

namespace vonel {

int msToNextTick(double now, double nextChange, int periodMs)
{
    // The clock counts whole milliseconds: rounding takes away the days' rounding errors.
    const long long msLeft = std::llround(daysAsSeconds(nextChange - now) * 1000);
    const int halfPeriod = periodMs / 2;
    int wait = static_cast<int>(((msLeft - halfPeriod) % periodMs + periodMs) % periodMs);
    if (wait < halfPeriod - periodMs / 10)
        wait += periodMs;
    return wait;
}

} // namespace vonel

// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// When the training timer ticks next: every period, half a period off the deadline.

namespace vonel {

// Milliseconds from `now` to the training timer's next tick, for ticks every `periodMs`
// that fall half a period off the deadline `nextChange` (both in days) and off each whole
// period before and after it. The deadline and every change of the countdown's digit fall
// on those whole periods: each is then met by the tick half a period after it, never by
// one a millisecond before or after it, where jitter would choose between two ticks and
// make a digit last a period more or less. The wait lies between 0.4 and 1.4 periods: a
// late tick is followed by a shorter wait, an early one never by a second tick at once.
int msToNextTick(double now, double nextChange, int periodMs);

} // namespace vonel

// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The current local date-time as a count of days, and seconds as a fraction of a day.

#include <QtGlobal>

namespace vonel {

// Days since 30 December 1899, local time, in double precision; follows the wall clock.
double currentLocalDays();

inline double secondsAsDays(double seconds)
{
    return seconds / 24 / 3600;
}

inline double daysAsSeconds(double days)
{
    return days * 24 * 3600;
}

// A length of time in days as whole milliseconds, rounded.
qint64 daysAsMs(double days);

// The local date-time `days` (as currentLocalDays counts them) as UTC milliseconds since
// 1970, through the local time zone's rules at that date.
qint64 localDaysAsUtcMs(double days);

} // namespace vonel

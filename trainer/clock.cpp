// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "trainer/clock.h"

#include <QDateTime>

#include <cmath>

namespace vonel {

namespace {

constexpr double kDaysFrom1899To1970 = 25569;
constexpr double kMsPerDay = 86'400'000;

} // namespace

double currentLocalDays()
{
    const QDateTime now = QDateTime::currentDateTime();
    const qint64 localMs = now.toMSecsSinceEpoch() + qint64{now.offsetFromUtc()} * 1000;
    return static_cast<double>(localMs) / kMsPerDay + kDaysFrom1899To1970;
}

qint64 daysAsMs(double days)
{
    return std::llround(days * kMsPerDay);
}

qint64 localDaysAsUtcMs(double days)
{
    // The wall-clock reading, then the zone's offset at that reading.
    const QDateTime wall = QDateTime::fromMSecsSinceEpoch(daysAsMs(days - kDaysFrom1899To1970), Qt::UTC);
    return QDateTime(wall.date(), wall.time(), Qt::LocalTime).toMSecsSinceEpoch();
}

} // namespace vonel

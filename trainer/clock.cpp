// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "trainer/clock.h"

#include <QDateTime>

namespace vonel {

double currentLocalDays()
{
    constexpr double kDaysFrom1899To1970 = 25569;
    constexpr double kMsPerDay = 86'400'000;
    const QDateTime now = QDateTime::currentDateTime();
    const qint64 localMs = now.toMSecsSinceEpoch() + qint64{now.offsetFromUtc()} * 1000;
    return static_cast<double>(localMs) / kMsPerDay + kDaysFrom1899To1970;
}

} // namespace vonel

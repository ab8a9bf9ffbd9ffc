// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "trainer/countdown.h"

#include "trainer/leading_number.h"

#include <cmath>

namespace vonel {

QString countdownText(double secondsLeft, const QLocale& locale)
{
    // The user's number format decides the decimal separator only: the digits and the sign
    // stay ASCII whatever digits the locale writes (Arabic-Indic, Bengali...), or they would
    // never read back as a number.
    // Fixed notation, never an exponent: a remainder of 6.3e-7 s written "6,3e-07" would read
    // back as 6 under a decimal comma. The shortest digits that give the value back are enough.
    QString text = QString::number(secondsLeft, 'f', QLocale::FloatingPointShortest);
    text.replace(QLatin1Char('.'), locale.decimalPoint());
    const double readBack = readLeadingNumber(text);
    // std::round takes halves away from zero; +0.0 turns a negative zero into "0".
    return QString::number(static_cast<long long>(std::round(readBack)) + 0);
}

} // namespace vonel

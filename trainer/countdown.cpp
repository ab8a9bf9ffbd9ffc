#include "trainer/countdown.h"

#include "trainer/leading_number.h"

#include <cmath>

namespace vonel {

QString CountdownText(double secondsLeft, const QLocale& locale)
{
    // The user's number format decides the decimal separator only: the digits and the sign
    // stay ASCII whatever digits the locale writes (Arabic-Indic, Bengali...), or they would
    // never read back as a number.
    QString text = QString::number(secondsLeft, 'g', 15);
    text.replace(QLatin1Char('.'), locale.decimalPoint());
    const double readBack = ReadLeadingNumber(text);
    // std::round takes halves away from zero; +0.0 turns a negative zero into "0".
    return QString::number(static_cast<long long>(std::round(readBack)) + 0);
}

} // namespace vonel

#include "trainer/countdown.h"

#include "trainer/leading_number.h"

#include <cmath>

namespace vonel {

QString CountdownText(double secondsLeft, const QLocale& locale)
{
    QLocale format = locale;
    format.setNumberOptions(QLocale::OmitGroupSeparator);
    const double readBack = ReadLeadingNumber(format.toString(secondsLeft, 'g', 15));
    // std::round takes halves away from zero; +0.0 turns a negative zero into "0".
    return QString::number(static_cast<long long>(std::round(readBack)) + 0);
}

} // namespace vonel

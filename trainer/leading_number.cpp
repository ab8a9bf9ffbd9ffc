#include "trainer/leading_number.h"

namespace vonel {

double ReadLeadingNumber(QStringView text)
{
    bool ok = false;
    const double v = text.toDouble(&ok);
    return ok ? v : 0;
}

} // namespace vonel

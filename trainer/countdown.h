// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The countdown shown in the rhythm box during training.

#include <QLocale>
#include <QString>

namespace vonel {

// The seconds left, turned into text with the user's decimal separator, read back as the
// leading full-stop number, and written with no decimals, halves away from zero: under a
// decimal comma the fraction is dropped ("4" for 4.93), under a decimal point it rounds ("5").
// A tiny remainder of either sign (a tick on the deadline) shows "0", never "-0".
QString countdownText(double secondsLeft, const QLocale& locale);

} // namespace vonel

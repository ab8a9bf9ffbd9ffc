// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reads the number at the start of a text, the full stop being the only decimal separator.

#include <QStringView>

namespace vonel {

// Blanks (spaces, tabs, line feeds) anywhere are ignored; an optional sign, digits, a
// fraction after a full stop, an exponent (E or D, either case); &H and &O read hexadecimal
// and octal integers. Reading stops at the first character that cannot continue the number;
// a text with no number at its start reads as 0.
double readLeadingNumber(QStringView text);

} // namespace vonel

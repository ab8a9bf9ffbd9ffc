// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sound's maintainer log: off by default, so the program prints nothing. Switched on with
// QT_LOGGING_RULES="vonel.sound=true" (or "vonel.*=true").

#include <QLoggingCategory>

namespace vonel {

Q_DECLARE_LOGGING_CATEGORY(lcSound)

} // namespace vonel

// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/sound_log.h"

namespace vonel {

// Every level off until a logging rule switches the category on: warnings too, since the
// program shows no sound failure to its user.
Q_LOGGING_CATEGORY(lcSound, "vonel.sound", QtFatalMsg)

} // namespace vonel

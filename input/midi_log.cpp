// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/midi_log.h"

namespace vonel {

// Fatal only: nothing shows at any other level unless a logging rule enables it.
Q_LOGGING_CATEGORY(lcMidi, "vonel.midi", QtFatalMsg)

} // namespace vonel

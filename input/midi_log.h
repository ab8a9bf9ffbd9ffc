// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The MIDI input's maintainer diagnostics, off unless QT_LOGGING_RULES switches them on
// (for instance "vonel.midi=true").

#include <QLoggingCategory>

namespace vonel {

Q_DECLARE_LOGGING_CATEGORY(lcMidi)

} // namespace vonel

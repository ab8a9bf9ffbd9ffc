// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window-wide mode, set only by the Start, Pause and Stop buttons.

#include <cstdint>

namespace vonel {

enum class Mode : int32_t { Discovery = 0, Paused = 1, Training = 2 };

} // namespace vonel

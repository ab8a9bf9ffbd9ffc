// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Tells when a window has been shown, painted and left the event loop idle.

#include <functional>

class QWidget;

namespace vonel::bench {

// Calls `idle` once: after the first paint event of `window` or of any widget in it, when the
// event loop has gone through every event that was waiting (a zero-interval timer, which Qt
// runs once the window system's queue has been processed).
void whenPaintedAndIdle(QWidget* window, std::function<void()> idle);

// The probes' protocol on standard output: one word per line, flushed at once so that the
// timing parent reads it when it is written.
void say(const char* line);

} // namespace vonel::bench

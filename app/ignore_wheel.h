// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Makes a control deaf to the mouse wheel.

class QWidget;

namespace vonel {

// Wheel events over `widget` are dropped: they neither act on it nor reach its parents.
void ignoreWheel(QWidget* widget);

} // namespace vonel

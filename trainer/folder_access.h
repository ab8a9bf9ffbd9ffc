// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a folder allows: whether a file can be replaced atomically in it, and making it.

#include <QString>

namespace vonel {

// True when a file can be replaced atomically in `folder`: a temporary file can be made
// beside the file and renamed over it. Found by really making one (and removing it), not
// guessed from permission bits, which say nothing of a read-only disk or of root. On
// failure `reason`, when given, says why in French.
bool canReplaceFileIn(const QString& folder, QString* reason = nullptr);

// True for a folder of the system's programs (/usr/bin, /usr/local/bin, ...), links followed:
// shared by every user and every program, it holds no user's file, not even root's, who
// could write there.
bool isSystemProgramFolder(const QString& folder);

// Makes `folder` and the folders above it that are missing. On failure `reason` says why
// in French.
bool makeFolder(const QString& folder, QString* reason);

} // namespace vonel

// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The resident memory of the calling process, as the system reports it.

namespace vonel::bench {

// VmRSS from /proc/self/status in kilobytes (1024 bytes), or -1 where it cannot be read.
long residentKilobytes();

} // namespace vonel::bench

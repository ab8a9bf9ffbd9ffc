// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keeps RtMidi and the ALSA and JACK libraries beneath it from printing anything.

namespace vonel {

struct RtMidiLibrary;

// The program shows no MIDI failure, so no library may print one either: JACK's error and
// information reports and ALSA's error reports are dropped. RtMidi's C interface has no
// error callback and reports on the C++ standard error stream, which nothing else in the
// program writes to: that stream is sent, line by line, to the "vonel.midi" logging
// category. Safe to call often, from any thread; takes effect once for the whole process.
void quietMidiLibraries(const RtMidiLibrary& library);

} // namespace vonel

// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One press for one strike heard twice: a digital piano sends its key by MIDI and the
// microphone hears its sound.

#include <array>
#include <cstdint>

namespace vonel {

// Keys from the MIDI keyboard and from the microphone, in the window's clock: a key from
// one source that the other gave less than `windowMs` before is the same strike.
class StrikeMerge {
public:
    explicit StrikeMerge(double windowMs = 150) : windowMs_(windowMs) {}

    // True when the key is to be pressed.
    bool takeMidi(int32_t key, double timeMs) { return take(midi_, heard_, key, timeMs); }
    bool takeHeard(int32_t key, double timeMs) { return take(heard_, midi_, key, timeMs); }

private:
    static constexpr int kKeys = 48;
    using Times = std::array<double, kKeys>;

    bool take(Times& own, const Times& other, int32_t key, double timeMs) const;

    double windowMs_;
    Times midi_ = filled();
    Times heard_ = filled();

    static Times filled();
};

} // namespace vonel

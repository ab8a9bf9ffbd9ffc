// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// From samples to struck keys: the detectors and the rules together, with no audio or
// threads of their own.

#include "input/pitch_tracker.h"
#include "input/strike_rules.h"

#include <vector>

namespace vonel {

class StrikeDetector {
public:
    StrikeDetector(const AubioLibrary& aubio, PitchTrackerConfig tracker = {}, StrikeRulesConfig rules = {});

    // Takes mono samples; answers the strikes decided in them, in order.
    std::vector<Strike> feed(const float* samples, std::size_t count);
    // Vonel sounds `midiNote` `aheadMs` after the samples taken so far (negative: before).
    void ownVoice(int midiNote, double aheadMs = 0);
    double timeMs() const { return tracker_.timeMs(); }

private:
    PitchTracker tracker_;
    StrikeRules rules_;
};

} // namespace vonel

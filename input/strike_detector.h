// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// From samples to struck keys: the detectors and the rules together, with no audio or
// threads of their own.

#include "input/partial_stretch.h"
#include "input/pitch_tracker.h"
#include "input/strike_rules.h"

#include <functional>
#include <vector>

namespace vonel {

class StrikeDetector {
public:
    StrikeDetector(const AubioLibrary& aubio, PitchTrackerConfig tracker = {}, StrikeRulesConfig rules = {},
                   StringStretchRule stretch = {});

    // Takes mono samples; answers the strikes decided in them, in order.
    std::vector<Strike> feed(const float* samples, std::size_t count);
    // Vonel sounds `midiNote` `aheadMs` after the samples taken so far (negative: before).
    void ownVoice(int midiNote, double aheadMs = 0);
    double timeMs() const { return tracker_.timeMs(); }
    // Called with every observation, and whether it decided a strike (for study).
    void observeFrames(std::function<void(const HeardFrame&, const std::optional<Strike>&)> observer);

private:
    PitchTracker tracker_;
    StrikeRules rules_;
    StringStretchRule stretch_;
    std::function<void(const HeardFrame&, const std::optional<Strike>&)> observer_;
};

} // namespace vonel

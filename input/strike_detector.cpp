// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/strike_detector.h"

namespace vonel {

StrikeDetector::StrikeDetector(const AubioLibrary& aubio, PitchTrackerConfig tracker, StrikeRulesConfig rules)
    : tracker_(aubio, tracker), rules_(rules)
{
}

std::vector<Strike> StrikeDetector::feed(const float* samples, std::size_t count)
{
    std::vector<Strike> strikes;
    tracker_.feed(samples, count, [&](const HeardFrame& frame) {
        if (std::optional<Strike> strike = rules_.frame(frame))
            strikes.push_back(*strike);
    });
    return strikes;
}

void StrikeDetector::ownVoice(int midiNote, double aheadMs)
{
    rules_.ownVoice(midiNote, tracker_.timeMs() + aheadMs);
}

} // namespace vonel

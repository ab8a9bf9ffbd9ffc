// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/strike_detector.h"

namespace vonel {

StrikeDetector::StrikeDetector(const AubioLibrary& aubio, PitchTrackerConfig tracker, StrikeRulesConfig rules,
                               StringStretchRule stretch)
    : tracker_(aubio, tracker), rules_(rules), stretch_(stretch)
{
}

void StrikeDetector::observeFrames(std::function<void(const HeardFrame&, const std::optional<Strike>&)> observer)
{
    observer_ = std::move(observer);
}

std::vector<Strike> StrikeDetector::feed(const float* samples, std::size_t count)
{
    std::vector<Strike> strikes;
    tracker_.feed(samples, count, [&](const HeardFrame& frame) {
        std::optional<Strike> strike = rules_.frame(frame);
        // The rules judge loudness and pitch over time; a steady vowel can pass them. Its
        // partials, exact multiples of its pitch, tell it from a string.
        if (strike && !stretch_.soundsLikeString(tracker_.latestSpectrum(), strike->midiNote))
            strike.reset();
        if (observer_)
            observer_(frame, strike);
        if (strike)
            strikes.push_back(*strike);
    });
    return strikes;
}

void StrikeDetector::ownVoice(int midiNote, double aheadMs)
{
    rules_.ownVoice(midiNote, tracker_.timeMs() + aheadMs);
}

} // namespace vonel

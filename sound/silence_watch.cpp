// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/silence_watch.h"

#include <cmath>

namespace vonel {

SilenceWatch::SilenceWatch(int64_t holdFrames, float inaudiblePeak)
    : holdFrames_(holdFrames), inaudiblePeak_(inaudiblePeak)
{
}

bool SilenceWatch::feed(std::span<const float> interleaved, int channels)
{
    if (channels <= 0)
        return isSilent();
    const auto frames = static_cast<int64_t>(interleaved.size()) / channels;
    // Only the frames after the last audible one count.
    int64_t lastAudible = -1;
    for (int64_t frame = frames - 1; frame >= 0 && lastAudible < 0; --frame) {
        for (int channel = 0; channel < channels; ++channel) {
            const float sample = interleaved[static_cast<size_t>(frame * channels + channel)];
            // A NaN is no silence either.
            if (!(std::fabs(sample) < inaudiblePeak_)) {
                lastAudible = frame;
                break;
            }
        }
    }
    quietFrames_ = lastAudible < 0 ? quietFrames_ + frames : frames - 1 - lastAudible;
    return isSilent();
}

void SilenceWatch::reset() { quietFrames_ = 0; }

} // namespace vonel

// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Tells when what the synthesizer renders has stayed inaudible long enough for its audio
// stream to rest.

#include <cstdint>
#include <span>

namespace vonel {

// -90 dBFS: below the noise floor of any listening room and of 16-bit audio; the piano's
// longest tail passes it about 26 s after the press.
inline constexpr float kInaudiblePeak = 3.1623e-5f;

class SilenceWatch {
public:
    // `holdFrames`: how many frames in a row must stay below `inaudiblePeak`.
    explicit SilenceWatch(int64_t holdFrames, float inaudiblePeak = kInaudiblePeak);

    // Takes the next rendered block, interleaved over `channels`. True once the last
    // `holdFrames` frames were all inaudible.
    bool feed(std::span<const float> interleaved, int channels);
    // Something may sound again (a note starts): the count starts over.
    void reset();
    bool isSilent() const { return quietFrames_ >= holdFrames_; }

private:
    int64_t holdFrames_;
    float inaudiblePeak_;
    int64_t quietFrames_ = 0; // inaudible frames since the last audible sample
};

} // namespace vonel

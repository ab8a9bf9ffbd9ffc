// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// aubio's onset and pitch detectors over a stream of samples, one observation per hop, and
// the spectrum of the latest samples when asked.

#include "input/aubio_library.h"
#include "input/partial_stretch.h"
#include "input/strike_rules.h"

#include <cstddef>
#include <functional>
#include <vector>

namespace vonel {

struct PitchTrackerConfig {
    double sampleRate = 44100;
    unsigned hop = 256;              // one observation every hop samples (5.8 ms)
    unsigned pitchBuffer = 2048;     // the pitch window: two periods of the lowest C
    unsigned onsetBuffer = 1024;
    const char* pitchMethod = "yinfast";
    const char* onsetMethod = "hfc";
    unsigned spectrumSize = 8192;    // the pitch window, zero-padded: partials placed within a few Hz
};

// Feeds mono samples to aubio's detectors and answers a HeardFrame for each hop.
class PitchTracker {
public:
    PitchTracker(const AubioLibrary& aubio, PitchTrackerConfig config = {});
    ~PitchTracker();
    PitchTracker(const PitchTracker&) = delete;
    PitchTracker& operator=(const PitchTracker&) = delete;

    // Takes any number of samples; calls `heard` once for each hop completed.
    void feed(const float* samples, std::size_t count, const std::function<void(const HeardFrame&)>& heard);
    // The sound's own time: milliseconds of samples taken so far.
    double timeMs() const;
    // The spectrum of the latest pitch window of samples (Hann window), valid until the next
    // call or feed.
    MagnitudeSpectrum latestSpectrum();

private:
    void analyseHop(const std::function<void(const HeardFrame&)>& heard);

    const AubioLibrary& aubio_;
    PitchTrackerConfig config_;
    aubio_pitch_t* pitch_ = nullptr;
    aubio_onset_t* onset_ = nullptr;
    fvec_t* hopSamples_ = nullptr;
    fvec_t* pitchOut_ = nullptr;
    fvec_t* onsetOut_ = nullptr;
    aubio_fft_t* fft_ = nullptr;
    fvec_t* spectrumIn_ = nullptr;
    cvec_t* spectrumOut_ = nullptr;
    std::vector<float> latest_;      // the last pitchBuffer samples, oldest at latestStart_
    std::size_t latestStart_ = 0;
    std::vector<float> window_;      // Hann, pitchBuffer long
    std::size_t filled_ = 0;
    // Sound stopping dead for a moment and going on (a stream that stutters fills its gaps
    // with silence): how many samples ago, and how many silent samples in a row now.
    unsigned long long samplesSinceGap_ = ~0ull;
    std::size_t silentRun_ = 0;
    float lastLevelDb_ = -120;
    unsigned long long samplesTaken_ = 0;
};

} // namespace vonel

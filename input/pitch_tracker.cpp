// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/pitch_tracker.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vonel {

namespace {

// A gap: this many samples of exact silence (0.7 ms) right after a hop this loud.
constexpr std::size_t kGapSamples = 32;
// A gap counts only after a hop louder than this, so silence that follows quiet sound, or opens
// the stream (lastLevelDb_ starts at -120), never marks the frames as interrupted.
constexpr float kGapAfterLevelDb = -60;

} // namespace

// Pitch comes out as a MIDI note number; both detectors treat hops quieter than -70 dB as silence.
PitchTracker::PitchTracker(const AubioLibrary& aubio, PitchTrackerConfig config) : aubio_(aubio), config_(config)
{
    const auto rate = static_cast<uint_t>(config_.sampleRate);
    pitch_ = aubio_.new_aubio_pitch(config_.pitchMethod, config_.pitchBuffer, config_.hop, rate);
    aubio_.aubio_pitch_set_unit(pitch_, "midi");
    aubio_.aubio_pitch_set_silence(pitch_, -70);
    onset_ = aubio_.new_aubio_onset(config_.onsetMethod, config_.onsetBuffer, config_.hop, rate);
    aubio_.aubio_onset_set_silence(onset_, -70);
    hopSamples_ = aubio_.new_fvec(config_.hop);
    pitchOut_ = aubio_.new_fvec(1);
    onsetOut_ = aubio_.new_fvec(1);
    fft_ = aubio_.new_aubio_fft(config_.spectrumSize);
    spectrumIn_ = aubio_.new_fvec(config_.spectrumSize);
    spectrumOut_ = aubio_.new_cvec(config_.spectrumSize);
    // Zero-filled, so a spectrum asked for before pitchBuffer samples have arrived sees silence in
    // the part not yet filled.
    latest_.assign(config_.pitchBuffer, 0.0f);
    window_.resize(config_.pitchBuffer);
    // Hann window: 0 at both ends and about 1 in the middle.
    for (std::size_t i = 0; i < window_.size(); ++i)
        window_[i] = static_cast<float>(0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) /
                                                              static_cast<double>(window_.size() - 1)));
}

// Frees in the reverse order of creation.
PitchTracker::~PitchTracker()
{
    aubio_.del_cvec(spectrumOut_);
    aubio_.del_fvec(spectrumIn_);
    aubio_.del_aubio_fft(fft_);
    aubio_.del_fvec(onsetOut_);
    aubio_.del_fvec(pitchOut_);
    aubio_.del_fvec(hopSamples_);
    aubio_.del_aubio_onset(onset_);
    aubio_.del_aubio_pitch(pitch_);
}

double PitchTracker::timeMs() const
{
    // Example: 44100 samples at 44100 Hz give 1000 ms.
    return static_cast<double>(samplesTaken_) * 1000.0 / config_.sampleRate;
}

// A hop may span several calls: filled_ keeps its place between them, and `heard` is called from
// inside this loop as each hop fills.
void PitchTracker::feed(const float* samples, std::size_t count, const std::function<void(const HeardFrame&)>& heard)
{
    for (std::size_t i = 0; i < count; ++i) {
        hopSamples_->data[filled_++] = samples[i];
        latest_[latestStart_] = samples[i];
        // Exact silence in the midst of sound: no microphone hears that, a stream that
        // stutters makes it. Its gaps, regular, would read as a low pitch.
        silentRun_ = samples[i] == 0.0f ? silentRun_ + 1 : 0;
        // Fires once, on the 32nd silent sample, so a longer silence is dated from that sample.
        // ~0ull means no gap seen yet, and it is never incremented, so it cannot wrap.
        if (silentRun_ == kGapSamples && lastLevelDb_ > kGapAfterLevelDb)
            samplesSinceGap_ = 0;
        else if (samplesSinceGap_ != ~0ull)
            ++samplesSinceGap_;
        // latestStart_ moves past the newest sample, so it always points at the oldest.
        if (++latestStart_ == latest_.size())
            latestStart_ = 0;
        ++samplesTaken_;
        if (filled_ == config_.hop) {
            analyseHop(heard);
            filled_ = 0;
        }
    }
}

MagnitudeSpectrum PitchTracker::latestSpectrum()
{
    const std::size_t length = latest_.size();
    for (std::size_t i = 0; i < length; ++i)
        spectrumIn_->data[i] = latest_[(latestStart_ + i) % length] * window_[i];
    std::fill(spectrumIn_->data + length, spectrumIn_->data + config_.spectrumSize, 0.0f);
    aubio_.aubio_fft_do(fft_, spectrumIn_, spectrumOut_);
    // The magnitudes point into spectrumOut_, which the next call overwrites.
    return {spectrumOut_->norm, spectrumOut_->length, config_.sampleRate / config_.spectrumSize};
}

void PitchTracker::analyseHop(const std::function<void(const HeardFrame&)>& heard)
{
    aubio_.aubio_pitch_do(pitch_, hopSamples_, pitchOut_);
    aubio_.aubio_onset_do(onset_, hopSamples_, onsetOut_);
    double energy = 0;
    for (unsigned i = 0; i < config_.hop; ++i)
        energy += static_cast<double>(hopSamples_->data[i]) * hopSamples_->data[i];
    // Example: a full-scale sine has a mean square of 0.5, about -3 dB. Below 1e-12 the level is
    // clamped to -120 dB.
    const double meanSquare = energy / config_.hop;

    HeardFrame frame;
    // The time just after this hop's last sample.
    frame.timeMs = timeMs();
    frame.onset = onsetOut_->data[0] > 0;
    // aubio dates the onset a few hops back, where the sound really began.
    frame.onsetMs = static_cast<double>(aubio_.aubio_onset_get_last(onset_)) * 1000.0 / config_.sampleRate;
    frame.pitch = pitchOut_->data[0];
    frame.confidence = aubio_.aubio_pitch_get_confidence(pitch_);
    frame.levelDb = meanSquare > 1e-12 ? static_cast<float>(10.0 * std::log10(meanSquare)) : -120.0f;
    // True while the pitch window still holds the gap: 2048 samples, about 46 ms at 44100 Hz.
    frame.interrupted = samplesSinceGap_ < config_.pitchBuffer;
    // Read by feed's gap test on the samples that follow.
    lastLevelDb_ = frame.levelDb;
    heard(frame);
}

} // namespace vonel

// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Piano notes rendered from the system's General MIDI SoundFont, and other sounds, as the
// microphone's tests and benchmark hear them.

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace vonel::testing {

inline constexpr double kRenderRate = 44100;

// Mono samples at kRenderRate.
using Samples = std::vector<float>;

// One note struck in a rendering.
struct RenderedNote {
    int midiNote = 60;
    int velocity = 100;
    double startMs = 0;
    double holdMs = 800;
};

// FluidSynth (loaded as the program loads it) with the General MIDI SoundFont's Acoustic
// Grand Piano. Nothing when FluidSynth or the SoundFont is missing.
class PianoRenderer {
public:
    static std::optional<PianoRenderer> open();
    PianoRenderer(PianoRenderer&&) noexcept;
    PianoRenderer& operator=(PianoRenderer&& other) noexcept;
    ~PianoRenderer();

    // The notes over `lengthMs` of sound. The SoundFont's piano is a stereo recording whose
    // two sides are tuned apart on a few keys; one side is one microphone's view of it.
    Samples render(const std::vector<RenderedNote>& notes, double lengthMs);

private:
    struct Synth;
    explicit PianoRenderer(Synth* synth);
    Synth* synth_ = nullptr;
};

// The SoundFont the program plays with.
QString generalMidiSoundFont();

// Pink noise (Voss-McCartney) at the given RMS level in dB below full scale.
Samples pinkNoise(double lengthMs, double levelDb, uint32_t seed = 1);
// RMS level of samples in dB below full scale (over the loudest 100 ms when `loudest`).
double levelDb(const Samples& samples, bool loudest = false);
// a + b (b at its own level), the length of a.
Samples mixed(const Samples& a, const Samples& b);
// Speech spoken by espeak-ng at kRenderRate; nothing when espeak-ng is missing.
std::optional<Samples> speech(const QString& text, const QString& voice = QStringLiteral("fr"));
// Writes samples as 16-bit little-endian mono PCM (what pacat plays with --format=s16le).
QByteArray pcm16(const Samples& samples);

} // namespace vonel::testing

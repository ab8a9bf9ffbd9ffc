// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Piano notes rendered from the system's General MIDI SoundFont, and other sounds, as the
// microphone's tests and benchmark hear them.

#include <QString>
#include <QStringList>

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
// Speech spoken by espeak-ng at kRenderRate; nothing when espeak-ng is missing. `options`
// go to espeak-ng as they stand (-p pitch, -s words a minute...).
std::optional<Samples> speech(const QString& text, const QString& voice = QStringLiteral("fr"),
                              const QStringList& options = {});
// Knocks, as a door or a metronome makes them: a burst of noise every `everyMs`, dying away
// over `decayMs` (time to fall 60 dB), through a low-pass at `lowPassHz` (0: none), with a
// resonance of the body at a random pitch near `toneHz` (0: none) 10 dB below it; the loudest
// knock at `levelDb` (RMS of its first 10 ms, dB below full scale).
Samples knocks(double lengthMs, double everyMs, double decayMs, double lowPassHz, double toneHz, double levelDb,
               uint32_t seed = 1);
// A tone at `midiNote` shifted by `offsetCents`, from `startMs` to the end: partial n at
// n f sqrt(1 + B n^2), B the `stiffness` (a piano string's, about 0.0003 at middle C; 0 for
// the exact multiples of a voice or an organ), 1/n as loud as the first, up to `partials` of
// them; at -12 dB, dying away by `decayDbPerSecond` (0: steady).
Samples partialsTone(int midiNote, double stiffness, double offsetCents, int partials, double startMs,
                     double lengthMs, double decayDbPerSecond = 0);
// Writes samples as 16-bit little-endian mono PCM (what pacat plays with --format=s16le).
QByteArray pcm16(const Samples& samples);

} // namespace vonel::testing

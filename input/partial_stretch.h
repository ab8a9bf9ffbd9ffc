// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether a pitched sound comes from a string: a piano string is stiff, so its upper partials
// sound sharp of the whole multiples of its fundamental, and more so the higher they are; a
// voice's partials are exact multiples of its pitch, whatever the vowel.

#include <cstddef>
#include <optional>
#include <vector>

namespace vonel {

// A magnitude spectrum: `bins` magnitudes (linear), `binHz` apart, from 0 Hz.
struct MagnitudeSpectrum {
    const float* magnitudes = nullptr;
    std::size_t bins = 0;
    double binHz = 0;
};

struct PartialStretchConfig {
    int highestPartial = 16;
    double highestHz = 5000;        // partials above this are too weak or too close to noise
    double withinDbOfStrongest = 35; // partials weaker than this are left out
    int fewestPartials = 4;          // fewer found: no measure at all
};

// Where a sound's partials lie against the whole multiples of a note's frequency.
struct PartialStretch {
    double stretchCents = 0; // how many cents sharp the tenth partial sounds, read from the
                             //   slope of the partials' offsets against the square of their
                             //   number (as stiffness bends them)
    double offsetCents = 0;  // where the partials' curve starts: the fundamental, in cents of
                             //   the note's (a piano out of tune, or a pitch gliding)
    int partials = 0;        // how many partials it was read from
};

// Reads partials 2 and up around the whole multiples of `midiNote`'s frequency, and fits
// their offsets in cents against the square of their number: the median slope of every
// pair, robust to a partial missing or masked. Nothing when too few partials stand out of
// the spectrum.
std::optional<PartialStretch> partialStretch(const MagnitudeSpectrum& spectrum, int midiNote,
                                             const PartialStretchConfig& config = {});

// The least stretch a piano string shows, by register: the stiffness of the middle and upper
// strings is measured easily and large; the long wound strings of the bass are nearly
// harmonic, so there no sound is refused for it. Each least is half of what the General MIDI
// SoundFont's recorded piano shows in its register, as pianos differ in stiffness.
struct StringStretchRule {
    struct Register {
        int fromNote;
        double leastCents;
    };
    std::vector<Register> registers = {{43, 2}, {51, 7}, {55, 12}, {63, 16}}; // by rising note
    double mostOffsetCents = 60; // partials further off the note than a piano can be out of tune
                                 //   (the pitch rules take 35 cents) are a pitch that glided
    int richBelowNote = 67;      // up to here a string sounds many partials: a sound judged with too
                                 //   few to measure is a purer tone (a voice, a whistle, a flute)
    PartialStretchConfig partials;

    // False when the sound at `midiNote` is surely not a string: its partials are measured
    // and lie on exact multiples of its pitch, or away from the note that was heard.
    bool soundsLikeString(const MagnitudeSpectrum& spectrum, int midiNote) const;
};

} // namespace vonel

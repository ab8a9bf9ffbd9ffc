// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/partial_stretch.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vonel {

namespace {

// A peak found near a whole multiple: which multiple it is, its frequency, and its level in dB.
struct Partial {
    int number = 0;
    double hz = 0;
    double db = 0;
};

// The tiny addend keeps a zero magnitude finite, at -240 dB, instead of minus infinity.
double decibels(float magnitude) { return 20.0 * std::log10(static_cast<double>(magnitude) + 1e-12); }

// The strongest local peak between the two frequencies, placed between bins by a parabola
// through the peak's bin and its neighbours (in dB, where a windowed partial's top is close
// to one).
std::optional<Partial> strongestPeak(const MagnitudeSpectrum& spectrum, double lowHz, double highHz)
{
    // Bins are clamped to 1 through bins - 2 so that both neighbours exist; partialStretch only
    // calls this with at least four bins.
    const auto first = static_cast<std::size_t>(std::max(1.0, std::ceil(lowHz / spectrum.binHz)));
    const auto last = std::min(spectrum.bins - 2, static_cast<std::size_t>(highHz / spectrum.binHz));
    std::optional<Partial> best;
    for (std::size_t i = first; i <= last; ++i) {
        const float* m = spectrum.magnitudes;
        // A local peak rises above its left neighbour and is not below its right one, so a flat
        // top counts once, at its left bin.
        if (!(m[i] > m[i - 1] && m[i] >= m[i + 1]))
            continue;
        const double a = decibels(m[i - 1]), b = decibels(m[i]), c = decibels(m[i + 1]);
        const double curve = a - 2 * b + c;
        // Vertex of the parabola, within half a bin: a = -10, b = 0, c = -20 gives curve -30,
        // offset -0.167 (towards the louder left) and top 0.42 dB.
        const double offset = curve < 0 ? 0.5 * (a - c) / curve : 0;
        const double top = b - 0.25 * (a - c) * offset;
        if (!best || top > best->db)
            best = Partial{0, (static_cast<double>(i) + offset) * spectrum.binHz, top};
    }
    return best;
}

double median(std::vector<double> values)
{
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    if (values.size() % 2 == 1)
        return *middle;
    // An even count: nth_element left the upper middle in place, and the lower middle is the
    // largest value before it; {1,2,3,4} gives 2.5.
    return (*middle + *std::max_element(values.begin(), middle)) / 2;
}

} // namespace

std::optional<PartialStretch> partialStretch(const MagnitudeSpectrum& spectrum, int midiNote,
                                             const PartialStretchConfig& config)
{
    if (spectrum.magnitudes == nullptr || spectrum.bins < 4 || spectrum.binHz <= 0)
        return std::nullopt;
    // Equal temperament with A at 440 Hz on note 69: note 60 gives 261.6 Hz.
    const double fundamental = 440.0 * std::pow(2.0, (midiNote - 69) / 12.0);
    std::vector<Partial> partials;
    double strongestDb = -1e9;
    // Note 81 (880 Hz) reaches partial 5 only, since 6 × 880 Hz exceeds 5000 Hz.
    for (int n = 1; n <= config.highestPartial && n * fundamental <= config.highestHz; ++n) {
        // Sharp partials are looked for further up than flat ones: stiffness only raises them.
        std::optional<Partial> peak = strongestPeak(spectrum, (n - 0.3) * fundamental, (n + 0.45) * fundamental);
        if (!peak)
            continue;
        peak->number = n;
        // The fundamental still sets the strongest level, so a loud fundamental can push weak
        // upper partials out below.
        strongestDb = std::max(strongestDb, peak->db);
        if (n >= 2) // the fundamental is often weak, and on the lowest notes blurred by its neighbour
            partials.push_back(*peak);
    }
    std::erase_if(partials, [&](const Partial& p) { return p.db < strongestDb - config.withinDbOfStrongest; });
    if (static_cast<int>(partials.size()) < config.fewestPartials)
        return std::nullopt;

    // Cents of a partial against its exact multiple: partial 2 of 100 Hz found at 200.2 Hz is
    // about 1.7 cents sharp.
    const auto cents = [&](const Partial& p) { return 1200.0 * std::log2(p.hz / (p.number * fundamental)); };
    std::vector<double> slopes;
    for (std::size_t i = 0; i < partials.size(); ++i) {
        for (std::size_t j = i + 1; j < partials.size(); ++j) {
            // Each pair's slope of cents against the square of the partial number: partials 2 and
            // 4 differ by 12 in their squares.
            const double squares = partials[j].number * partials[j].number - partials[i].number * partials[i].number;
            slopes.push_back((cents(partials[j]) - cents(partials[i])) / squares);
        }
    }
    const double slope = median(std::move(slopes));
    std::vector<double> offsets;
    // Each partial's cents with the fitted stretch taken off: an estimate of where the curve
    // starts.
    for (const Partial& p : partials)
        offsets.push_back(cents(p) - slope * p.number * p.number);
    // A slope taken at n² = 100 gives the tenth partial's extra sharpness in cents.
    return PartialStretch{slope * 100.0, median(std::move(offsets)), static_cast<int>(partials.size())};
}

bool StringStretchRule::soundsLikeString(const MagnitudeSpectrum& spectrum, int midiNote) const
{
    // The last register starting at or below the note, since the registers rise: note 60 falls in
    // the one from 55, needing 12 cents.
    const auto reg = std::find_if(registers.rbegin(), registers.rend(),
                                  [midiNote](const Register& r) { return midiNote >= r.fromNote; });
    // Notes below the lowest register, 43, are never refused.
    if (reg == registers.rend())
        return true;
    const std::optional<PartialStretch> measured = partialStretch(spectrum, midiNote, partials);
    if (!measured)
        return midiNote >= richBelowNote; // where few partials are all a string has: not judged
    return measured->stretchCents >= reg->leastCents && std::abs(measured->offsetCents) <= mostOffsetCents;
}

} // namespace vonel

// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "trainer/random_source.h"

#include <random>

namespace vonel {

namespace {

class FixedStartRandom final : public RandomSource {
public:
    double next() override
    {
        // 53 random bits over 2^53: every double in [0, 1) on the grid, never 1.
        const uint64_t bits = engine_() >> 11;
        return static_cast<double>(bits) * 0x1.0p-53;
    }

private:
    std::mt19937_64 engine_; // default seed: the same state at every start
};

} // namespace

std::unique_ptr<RandomSource> makeFixedStartRandomSource()
{
    return std::make_unique<FixedStartRandom>();
}

} // namespace vonel

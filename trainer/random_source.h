// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The uniform random source of the draw: values in [0, 1), same sequence at every start.

#include <memory>

namespace vonel {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // A value r with 0 <= r < 1, never 1.
    virtual double next() = 0;
};

// The program's generator: never seeded, so every run draws the same sequence.
std::unique_ptr<RandomSource> makeFixedStartRandomSource();

} // namespace vonel

// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Stand-ins for the training session's outside world: a scripted random source and a clock
// that only moves when told. Qt Core only, so that session tests need no window.

#include "trainer/clock.h"
#include "trainer/random_source.h"

#include <memory>
#include <vector>

namespace vonel::testing {

// Gives the values it was told, then repeats the last one.
class ScriptedRandom final : public RandomSource {
public:
    explicit ScriptedRandom(std::shared_ptr<std::vector<double>> values) : values_(std::move(values)) {}
    double next() override
    {
        if (values_->empty())
            return 0.5;
        const double v = values_->front();
        if (values_->size() > 1)
            values_->erase(values_->begin());
        return v;
    }

private:
    std::shared_ptr<std::vector<double>> values_;
};

// A wall clock in days that moves only when a test advances it.
struct ManualClock {
    double days = 46000.5; // some afternoon in 2025
    void advanceSeconds(double seconds) { days += secondsAsDays(seconds); }
};

} // namespace vonel::testing

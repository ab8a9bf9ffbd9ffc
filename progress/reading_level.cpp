// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "progress/reading_level.h"

#include <algorithm>
#include <array>

namespace vonel {

namespace {

// Found within this time, a note counts as read at sight; at the slow end its level keeps
// this much of its share found.
constexpr double kQuickMs = 2000;
constexpr double kSlowMs = 6000;
constexpr double kSlowKeeps = 0.6;

struct Stop {
    double at;
    QColor colour;
};

// Dark enough at every stop to stand out on white paper.
const std::array<Stop, 4> kScale{{
    {0.0, QColor(0xc6, 0x28, 0x28)},   // red
    {0.5, QColor(0xe0, 0x8e, 0x00)},   // amber
    {0.75, QColor(0x9a, 0xb5, 0x2a)},  // yellow-green
    {1.0, QColor(0x2e, 0x8b, 0x3e)},   // green
}};

int mix(int from, int to, double t)
{
    return static_cast<int>(from + (to - from) * t + 0.5);
}

} // namespace

std::optional<double> readingLevel(const SpellingFigures& figures)
{
    if (figures.asked <= 0)
        return std::nullopt;
    const double share = std::clamp(static_cast<double>(figures.found) / figures.asked, 0.0, 1.0);
    double speed = 1.0;
    if (figures.medianFoundMs) {
        const double slowness = std::clamp((*figures.medianFoundMs - kQuickMs) / (kSlowMs - kQuickMs), 0.0, 1.0);
        speed = 1.0 - slowness * (1.0 - kSlowKeeps);
    }
    return share * speed;
}

QColor readingColour(std::optional<double> level)
{
    if (!level)
        return neverAskedColour();
    const double v = std::clamp(*level, 0.0, 1.0);
    for (size_t i = 1; i < kScale.size(); ++i) {
        if (v <= kScale[i].at) {
            const Stop& a = kScale[i - 1];
            const Stop& b = kScale[i];
            const double t = (v - a.at) / (b.at - a.at);
            return QColor(mix(a.colour.red(), b.colour.red(), t), mix(a.colour.green(), b.colour.green(), t),
                          mix(a.colour.blue(), b.colour.blue(), t));
        }
    }
    return kScale.back().colour;
}

QColor neverAskedColour()
{
    return QColor(0xb4, 0xb4, 0xb4);
}

} // namespace vonel

// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rows every benchmark program prints for bench/run.sh to gather into one table.

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace vonel::bench {

// One line "ROW<TAB>figure<TAB>measured<TAB>goal<TAB>verdict" on standard output; run.sh
// keeps these lines and leaves the programs' other output to its log.
inline void printRow(const std::string& figure, const std::string& measured, const std::string& goal,
                     const std::string& verdict)
{
    std::printf("ROW\t%s\t%s\t%s\t%s\n", figure.c_str(), measured.c_str(), goal.c_str(), verdict.c_str());
    std::fflush(stdout);
}

inline std::string verdict(bool met) { return met ? "met" : "MISSED"; }

// printf into a std::string, for the rows' figures.
template <typename... Args>
std::string format(const char* pattern, Args... args)
{
    char text[256];
    std::snprintf(text, sizeof text, pattern, args...);
    return text;
}

// The median of the samples (the mean of the two middle ones for an even count); 0 when empty.
inline double median(std::vector<double> samples)
{
    if (samples.empty())
        return 0;
    std::sort(samples.begin(), samples.end());
    const size_t middle = samples.size() / 2;
    return samples.size() % 2 == 1 ? samples[middle] : (samples[middle - 1] + samples[middle]) / 2;
}

// The value below which `fraction` of the samples lie (nearest rank); 0 when empty.
inline double percentile(std::vector<double> samples, double fraction)
{
    if (samples.empty())
        return 0;
    std::sort(samples.begin(), samples.end());
    const auto rank = static_cast<size_t>(fraction * static_cast<double>(samples.size() - 1) + 0.5);
    return samples[std::min(rank, samples.size() - 1)];
}

} // namespace vonel::bench

// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/sound_stand_in.h"

namespace vonel::bench {

FluidSynthConfig soundWithStandIn()
{
    FluidSynthConfig config = FluidSynthConfig::system();
    const int periodFrames = config.audioDrivers.empty() ? 384 : config.audioDrivers.front().periodFrames;
    config.audioDrivers.push_back({kStandInDriver, "", periodFrames, 1});
    return config;
}

} // namespace vonel::bench

// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/quiet_when_silent.h"

#include "sound/sound_log.h"

namespace vonel {

QuietWhenSilent::QuietWhenSilent(RestingStream& stream, SilenceWatch watch)
    : stream_(stream), watch_(watch)
{
}

void QuietWhenSilent::noteStarting()
{
    watch_.reset();
    if (!resting_)
        return;
    resting_ = false;
    blocksSinceWaking_ = 0;
    stream_.wake();
    qCDebug(lcSound) << "audio stream woken by a note";
}

void QuietWhenSilent::blockRendered(std::span<const float> interleaved, int channels)
{
    if (resting_)
        return; // a block the stream asked for before it rested
    if (blocksSinceWaking_ < 2)
        ++blocksSinceWaking_;
    if (watch_.feed(interleaved, channels)) {
        resting_ = true;
        stream_.rest();
        qCDebug(lcSound) << "audio stream rests: nothing audible left";
    }
}

} // namespace vonel

// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An audio stream that rests while nothing sounds: neither the program nor the sound server
// then wakes up for it.

#include "sound/silence_watch.h"

#include <span>

namespace vonel {

// A stream that can stop asking for sound and start again at once (a corked stream).
class RestingStream {
public:
    virtual ~RestingStream() = default;
    // Asks for no more blocks; what it holds stays unplayed.
    virtual void rest() = 0;
    // Drops what it held when it rested and asks for blocks again.
    virtual void wake() = 0;
};

// When the stream rests and wakes. The stream starts resting: nothing sounds before the
// first note. A note wakes it; it rests again once its blocks stayed inaudible for the
// watch's hold time, so that no audible tail is ever cut. The caller serializes the calls
// (the stream's own lock: blocks are rendered under it).
class QuietWhenSilent {
public:
    QuietWhenSilent(RestingStream& stream, SilenceWatch watch);

    // A Note On is about to be played.
    void noteStarting();
    // The stream took this block; it may rest after it.
    void blockRendered(std::span<const float> interleaved, int channels);
    bool isResting() const { return resting_; }
    // True for the first block after the stream woke.
    bool firstBlockSinceWaking() const { return blocksSinceWaking_ == 1; }

private:
    RestingStream& stream_;
    SilenceWatch watch_;
    bool resting_ = true;
    int blocksSinceWaking_ = 0;
};

} // namespace vonel

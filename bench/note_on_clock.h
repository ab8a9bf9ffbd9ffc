// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A MIDI output around the real one that notes when the synthesizer has taken a Note On:
// where the latency benchmarks stop their clocks.

#include "sound/midi_output.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace vonel::bench {

class NoteOnClock final : public MidiOutput {
public:
    using Clock = std::chrono::steady_clock;

    explicit NoteOnClock(std::unique_ptr<MidiOutput> inner) : inner_(std::move(inner)) {}

    void open() override { inner_->open(); }
    void close() override { inner_->close(); }
    void sendShortMessage(uint32_t packed) override
    {
        inner_->sendShortMessage(packed);
        const bool noteOn = (packed & 0xF0u) == 0x90u && ((packed >> 16) & 0x7Fu) != 0;
        if (noteOn) {
            lastNoteOn = Clock::now();
            if (onNoteOn)
                onNoteOn();
        }
    }

    // The moment of the last Note On since the previous call, if there was one.
    std::optional<Clock::time_point> takeNoteOn() { return std::exchange(lastNoteOn, std::nullopt); }

    std::optional<Clock::time_point> lastNoteOn;
    std::function<void()> onNoteOn; // called on the thread that sent the Note On

private:
    std::unique_ptr<MidiOutput> inner_;
};

} // namespace vonel::bench

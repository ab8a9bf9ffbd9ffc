// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The microphone heard through PulseAudio's client library, loaded at run time.

#include "input/microphone_input.h"
#include "input/pitch_tracker.h"
#include "input/strike_rules.h"

#include <string>

namespace vonel {

struct MicrophoneCaptureConfig {
    std::string pulseLibrary;  // PulseAudio's client library
    std::string aubioLibrary;  // aubio, loaded when listening starts
    std::string source;        // the source to record; empty: the server's default input
    PitchTrackerConfig tracker;
    StrikeRulesConfig rules;

    // The system's libraries, and the source VONEL_MIC_SOURCE names.
    static MicrophoneCaptureConfig system();
};

// Records the source, mono, in short fragments, on a thread of its own that loads aubio and
// connects to the server when listening starts, and lets go of both when it stops.
class MicrophoneCapture final : public MicrophoneInput {
public:
    explicit MicrophoneCapture(MicrophoneCaptureConfig config);
    ~MicrophoneCapture() override;
    MicrophoneCapture(const MicrophoneCapture&) = delete;
    MicrophoneCapture& operator=(const MicrophoneCapture&) = delete;

    QString unavailableReason() override;
    void start(QObject* receiver, PressKey pressKey, Unavailable unavailable) override;
    void stop() override;
    bool listening() const override;
    void ownVoice(int midiNote) override;

private:
    struct Engine;
    MicrophoneCaptureConfig config_;
    std::unique_ptr<Engine> engine_;
};

} // namespace vonel

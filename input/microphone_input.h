// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keys struck on a piano, heard through the microphone and handed to the window's thread.

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

namespace vonel {

// Listens while started, on a thread of its own, and hands each key struck to the
// receiver's thread as a MIDI keyboard's keys are. Nothing heard is kept.
class MicrophoneInput {
public:
    // Takes a key of the drawn keyboard, 0 for its lowest C.
    using PressKey = std::function<void(int32_t key)>;
    // Listening failed or stopped working, for the reason given (French, for the user).
    using Unavailable = std::function<void(const QString& reason)>;

    virtual ~MicrophoneInput() = default;
    // Why listening cannot work now (French, for the user); empty when it can. Asks the
    // sound server, so it may take a moment; call it while not listening.
    virtual QString unavailableReason() = 0;
    // Starts listening: pressKey, or unavailable once, is called on `receiver`'s thread.
    virtual void start(QObject* receiver, PressKey pressKey, Unavailable unavailable) = 0;
    // Stops listening and lets go of the microphone. No key is pressed after it returns.
    virtual void stop() = 0;
    virtual bool listening() const = 0;
    // Vonel sounds `midiNote` now: the microphone will hear it, and must not take it for a
    // key struck. Call from the receiver's thread.
    virtual void ownVoice(int midiNote) = 0;
};

// The default input of the sound server (PulseAudio, or PipeWire through it), or the
// source VONEL_MIC_SOURCE names.
std::unique_ptr<MicrophoneInput> makeSystemMicrophoneInput();

} // namespace vonel

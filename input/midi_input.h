// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A MIDI keyboard's key presses, handed to the window's thread one by one.

#include <QObject>
#include <QPointer>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace vonel {

// Takes key presses from MIDI keyboards. Every message goes through KeyHandOver, which keeps
// the key presses and queues them, in arrival order, to the thread of the object given at
// start. Failures are silent: an input without a MIDI system hands nothing over.
class MidiInput {
public:
    // Takes a key of the drawn keyboard, 0 for its lowest C.
    using PressKey = std::function<void(int32_t key)>;

    virtual ~MidiInput() = default;
    // Starts listening, in the background and possibly a moment later: calls pressKey on
    // `receiver`'s thread, through its event queue, for each key played.
    virtual void start(QObject* receiver, PressKey pressKey) = 0;
    // Stops listening. No key is pressed after it returns, not even one already queued.
    virtual void stop() = 0;
};

// Turns the messages of any thread into key presses on the receiver's thread.
class KeyHandOver {
public:
    KeyHandOver(QObject* receiver, MidiInput::PressKey pressKey);
    ~KeyHandOver();
    KeyHandOver(const KeyHandOver&) = delete;
    KeyHandOver& operator=(const KeyHandOver&) = delete;

    // One complete MIDI message as it arrived; safe from any thread. Returns the key it
    // queued, or -1 when the message presses no key.
    int32_t message(const uint8_t* bytes, std::size_t size) const;
    // Drops every key not pressed yet, queued or to come. Call on the receiver's thread.
    void close();

private:
    QPointer<QObject> receiver_;
    MidiInput::PressKey pressKey_;
    std::shared_ptr<std::atomic<bool>> open_ = std::make_shared<std::atomic<bool>>(true);
};

} // namespace vonel

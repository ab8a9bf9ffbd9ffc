// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/midi_input.h"

#include "input/midi_key.h"

namespace vonel {

KeyHandOver::KeyHandOver(QObject* receiver, MidiInput::PressKey pressKey)
    : receiver_(receiver), pressKey_(std::move(pressKey))
{
}

KeyHandOver::~KeyHandOver() { close(); }

int32_t KeyHandOver::message(const uint8_t* bytes, std::size_t size) const
{
    const std::optional<int32_t> key = keyPressedBy(bytes, size);
    if (!key || !open_->load() || receiver_.isNull())
        return -1;
    // A queued call runs where a mouse press would, after the events already waiting: the
    // notes of a chord keep their order.
    QMetaObject::invokeMethod(
        receiver_.data(),
        [open = open_, press = pressKey_, k = *key] {
            if (open->load())
                press(k);
        },
        Qt::QueuedConnection);
    return *key;
}

void KeyHandOver::close() { open_->store(false); }

} // namespace vonel

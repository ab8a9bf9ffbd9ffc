// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/short_message.h"

namespace vonel {

std::optional<ChannelMessage> decodeShortMessage(uint32_t packed)
{
    const int status = packed & 0xFF;
    const int first = (packed >> 8) & 0xFF;
    const int second = (packed >> 16) & 0xFF;
    // Below 0x80 is a data byte; 0xF0 and above are system messages, which carry no channel.
    if (status < 0x80 || status >= 0xF0)
        return std::nullopt;

    const int channel = status & 0x0F;
    // Program change and channel pressure use one data byte, so their second byte goes unchecked.
    const bool oneDataByte = (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0;
    if (first > 0x7F || (!oneDataByte && second > 0x7F))
        return std::nullopt;

    switch (status & 0xF0) {
    case 0x80: return ChannelMessage{ChannelMessageKind::NoteOff, channel, first, second};
    case 0x90: return ChannelMessage{ChannelMessageKind::NoteOn, channel, first, second};
    case 0xA0: return ChannelMessage{ChannelMessageKind::PolyPressure, channel, first, second};
    case 0xB0: return ChannelMessage{ChannelMessageKind::ControlChange, channel, first, second};
    case 0xC0: return ChannelMessage{ChannelMessageKind::ProgramChange, channel, first, 0};
    // Channel pressure keeps its pressure in value and leaves number at 0.
    case 0xD0: return ChannelMessage{ChannelMessageKind::ChannelPressure, channel, 0, first};
    // Only 0xE0 arrives here. The first byte gives the low 7 bits, the second the high: 0x00 and
    // 0x40 give 0x40 << 7 = 8192, the centre.
    default: return ChannelMessage{ChannelMessageKind::PitchBend, channel, 0, first | (second << 7)};
    }
}

} // namespace vonel

// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/midi_sources.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace vonel {

namespace {

// Lowercases byte by byte, passing each char as unsigned char so that std::tolower never sees a
// negative value.
std::string lowerCase(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// An empty suffix is not digits, so a bare trailing dash never counts.
bool isDigits(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

} // namespace

std::optional<MidiApi> chooseMidiApi(std::string_view setting, const std::function<bool()>& alsaOpens,
                                     const std::function<bool()>& jackRuns)
{
    // Compared case-insensitively: "ALSA" and "Jack" work like "alsa" and "jack".
    const std::string choice = lowerCase(setting);
    if (choice == "none")
        return std::nullopt;
    if (choice == "alsa")
        return alsaOpens() ? std::optional(MidiApi::Alsa) : std::nullopt;
    if (choice == "jack")
        return jackRuns() ? std::optional(MidiApi::Jack) : std::nullopt;
    // Any other value, empty included: JACK is probed only after the ALSA probe fails.
    if (alsaOpens())
        return MidiApi::Alsa;
    if (jackRuns())
        return MidiApi::Jack;
    return std::nullopt;
}

bool isKeyboardSource(std::string_view portName, std::string_view ownClient)
{
    if (portName.empty() || lowerCase(portName).find("midi through") != std::string::npos)
        return false;
    // ALSA names a port "Client:Port 20:0", JACK "client:port".
    const std::string_view client = portName.substr(0, portName.find(':'));
    // The client part is everything before the first colon, or the whole name when there is none.
    if (client == ownClient)
        return false;
    // With ownClient "vonel", "vonel-02" is refused, while "vonel-", "vonel-x" and "vonelx" are
    // kept.
    if (client.size() > ownClient.size() + 1 && client.substr(0, ownClient.size()) == ownClient &&
        client[ownClient.size()] == '-' && isDigits(client.substr(ownClient.size() + 1)))
        return false;
    return true;
}

} // namespace vonel

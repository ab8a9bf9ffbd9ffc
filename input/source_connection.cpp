// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/source_connection.h"

#include <algorithm>
#include <charconv>

namespace vonel {

SourceConnection::SourceConnection(std::vector<std::string> before) : before_(std::move(before)) {}

// The first call learns the input's port as the first port in `now` that is not in `before_`. It
// answers false when none is new, and the next call tries again. After that only that port counts:
// with before {"24:0"} and now {"24:0", "128:0"}, it learns "128:0" and answers true, and a later
// {"24:0"} answers false.
bool SourceConnection::stillConnected(const std::vector<std::string>& now)
{
    if (own_.empty()) {
        const auto added = std::find_if(now.begin(), now.end(), [this](const std::string& port) {
            return std::find(before_.begin(), before_.end(), port) == before_.end();
        });
        if (added == now.end())
            return false;
        own_ = *added;
        return true;
    }
    return std::find(now.begin(), now.end(), own_) != now.end();
}

namespace {

// A whole decimal number from 0 to 255, as sequencer clients and ports are numbered.
std::optional<int> addressNumber(std::string_view text)
{
    int value = 0;
    // from_chars accepts a leading minus, which the range check then rejects. The end check
    // rejects trailing text, so "24a" and "256" both give nothing.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty() || value < 0 || value > 255)
        return std::nullopt;
    return value;
}

} // namespace

std::optional<SequencerAddress> sequencerAddressOf(std::string_view sourceName)
{
    // The address is the final word after the last space: "...MIDI 1 24:0" gives "24:0". A name
    // without a space gives nothing.
    const size_t space = sourceName.rfind(' ');
    if (space == std::string_view::npos)
        return std::nullopt;
    const std::string_view address = sourceName.substr(space + 1);
    const size_t colon = address.find(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    const std::optional<int> client = addressNumber(address.substr(0, colon));
    const std::optional<int> port = addressNumber(address.substr(colon + 1));
    if (!client || !port)
        return std::nullopt;
    return SequencerAddress{*client, *port};
}

} // namespace vonel

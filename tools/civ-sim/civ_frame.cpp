// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/civ-sim/civ_frame.h"

namespace civsim {

// Splits a received byte string into addresses, command and data, and builds such strings for
// sending.
std::optional<CivFrame> parseCivFrame(const Bytes& bytes) {
    std::size_t pos = 0;
    while (pos < bytes.size() && bytes[pos] == kPreamble)
        ++pos;
    if (pos < 2 || bytes.empty() || bytes.back() != kEndOfFrame)
        return std::nullopt;
    const std::size_t end = bytes.size() - 1;
    // end is the index of the closing FD, so both addresses must lie before it.
    if (end < pos + 2)
        return std::nullopt;
    CivFrame frame;
    frame.to = bytes[pos];
    frame.from = bytes[pos + 1];
    // FE FE 48 E0 FD is still a frame, with no command and no data.
    if (end > pos + 2) {
        frame.command = bytes[pos + 2];
        frame.data.assign(bytes.begin() + static_cast<std::ptrdiff_t>(pos + 3),
                          bytes.begin() + static_cast<std::ptrdiff_t>(end));
    }
    return frame;
}

Bytes buildCivFrame(std::uint8_t to, std::uint8_t from, std::uint8_t command, const Bytes& data) {
    Bytes frame;
    // Six bytes surround the data: two preamble, two address, one command and one end.
    frame.reserve(data.size() + 6);
    for (std::uint8_t b : {kPreamble, kPreamble, to, from, command})
        frame.push_back(b);
    for (std::uint8_t b : data)
        frame.push_back(b);
    frame.push_back(kEndOfFrame);
    return frame;
}

} // namespace civsim

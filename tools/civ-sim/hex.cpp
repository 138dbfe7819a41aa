// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/civ-sim/hex.h"

#include <cctype>

namespace civsim {

// Converts between bytes and hexadecimal text: toHex writes upper case pairs, and parseHex reads
// either case through digitValue, so it takes back whatever toHex wrote.
std::string toHex(const Bytes& bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(bytes.size() * 3);
    for (std::uint8_t b : bytes) {
        if (!text.empty())
            text += ' ';
        text += kDigits[b >> 4];
        text += kDigits[b & 0x0F];
    }
    return text;
}

namespace {

int digitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

std::optional<Bytes> parseHex(std::string_view text) {
    Bytes bytes;
    // The first digit of a pair waits here, and -1 means none is waiting: 4 then 8 gives 4 << 4 |
    // 8 = 0x48.
    int high = -1;
    for (char c : text) {
        // The cast matters because isspace is undefined for a negative char.
        if (std::isspace(static_cast<unsigned char>(c))) {
            if (high >= 0)
                return std::nullopt; // a lone digit between spaces
            continue;
        }
        const int value = digitValue(c);
        if (value < 0)
            return std::nullopt;
        if (high < 0) {
            high = value;
        } else {
            bytes.push_back(static_cast<std::uint8_t>(high << 4 | value));
            high = -1;
        }
    }
    if (high >= 0)
        return std::nullopt;
    // Empty or blank text gives an empty vector, not nullopt, so a caller that needs bytes must
    // test for both.
    return bytes;
}

} // namespace civsim

// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/civ-sim/bcd.h"

namespace civsim {

// Converts between numbers and packed decimal bytes, with the frequency functions working through
// the single-byte ones a pair of digits at a time.
std::uint8_t encodeBcdByte(int value) {
    return static_cast<std::uint8_t>((value / 10 % 10) << 4 | value % 10);
}

std::optional<int> decodeBcdByte(std::uint8_t byte) {
    const int high = byte >> 4;
    const int low = byte & 0x0F;
    if (high > 9 || low > 9)
        return std::nullopt;
    return high * 10 + low;
}

Bytes encodeFrequency(std::uint64_t hz, int byteCount) {
    Bytes bytes;
    for (int i = 0; i < byteCount; ++i) {
        // 14200000 in five bytes becomes 00 00 20 14 00; digits beyond byteCount are dropped.
        bytes.push_back(encodeBcdByte(static_cast<int>(hz % 100)));
        hz /= 100;
    }
    return bytes;
}

std::optional<std::uint64_t> decodeFrequency(std::span<const std::uint8_t> bytes) {
    std::uint64_t hz = 0;
    // Goes from the last byte, the highest pair, to the first. An empty span gives 0.
    for (auto it = bytes.rbegin(); it != bytes.rend(); ++it) {
        const auto pair = decodeBcdByte(*it);
        if (!pair)
            return std::nullopt;
        hz = hz * 100 + static_cast<std::uint64_t>(*pair);
    }
    return hz;
}

std::uint64_t largestFrequency(int byteCount) {
    std::uint64_t limit = 1;
    // Four bytes give 100^4 - 1 = 99999999.
    for (int i = 0; i < byteCount; ++i)
        limit *= 100;
    return limit - 1;
}

} // namespace civsim

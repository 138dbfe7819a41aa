// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tools/civ-sim/hex.h"

#include <cstdint>
#include <optional>
#include <span>

namespace civsim {

// Frequencies are whole hertz. On the wire they are packed BCD, two digits a byte (the higher
// digit in the upper four bits), least significant pair first: five bytes reach the 1 GHz digit,
// four (the IC-735) stop at 10 MHz.
Bytes encodeFrequency(std::uint64_t hz, int byteCount);

// Nothing when a half-byte is not a decimal digit.
std::optional<std::uint64_t> decodeFrequency(std::span<const std::uint8_t> bytes);

// One packed BCD byte for 0 to 99, and back (nothing for a byte that is not BCD).
std::uint8_t encodeBcdByte(int value);
std::optional<int> decodeBcdByte(std::uint8_t byte);

// The highest frequency the given number of frequency bytes can carry.
std::uint64_t largestFrequency(int byteCount);

} // namespace civsim

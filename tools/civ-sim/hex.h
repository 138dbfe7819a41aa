// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace civsim {

using Bytes = std::vector<std::uint8_t>;

// "FE FE 48 E0 03 FD": upper case, one space between bytes.
std::string toHex(const Bytes& bytes);

// Reads hexadecimal bytes written as pairs of digits, with or without spaces between the pairs
// ("FE FE 48", "FEFE48"). Nothing when a character is not a digit or a pair is left unfinished.
std::optional<Bytes> parseHex(std::string_view text);

} // namespace civsim

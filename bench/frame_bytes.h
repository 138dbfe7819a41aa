// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// "FE FE 48 E0 07 00 FD" for the bytes.
std::string HexText(const std::vector<std::uint8_t>& bytes);
// A frame's frequency bytes (five packed-BCD pairs, least significant first) in Hz, read here
// without the program's own codec so that the bench checks it rather than mirroring it.
std::int64_t FrequencyHzOfReport(const std::vector<std::uint8_t>& frame);

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tools/civ-sim/hex.h"

#include <cstdint>
#include <optional>

namespace civsim {

constexpr std::uint8_t kPreamble = 0xFE;
constexpr std::uint8_t kEndOfFrame = 0xFD;
constexpr std::uint8_t kControllerAddress = 0xE0;
constexpr std::uint8_t kBroadcastAddress = 0x00;

// FE FE to from [command [data...]] FD, with one or more extra FE allowed in the preamble.
struct CivFrame {
    std::uint8_t to = 0;
    std::uint8_t from = 0;
    std::optional<std::uint8_t> command;
    Bytes data;
};

// Nothing when the bytes are not a frame with at least its two addresses.
std::optional<CivFrame> parseCivFrame(const Bytes& bytes);

Bytes buildCivFrame(std::uint8_t to, std::uint8_t from, std::uint8_t command, const Bytes& data);

} // namespace civsim

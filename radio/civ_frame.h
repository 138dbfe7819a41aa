// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>

// The longest frame of the operations: preamble, addresses, the scope's span command (27 15,
// receiver, five frequency bytes), 0xFD.
inline constexpr int kCivFrameMax = 13;
// Command and data bytes that fit between the addresses and the closing 0xFD.
inline constexpr int kCivCommandAndDataMax = 8;
// The longest frame of all: a whole memory channel written (1A 00, two channel bytes and the
// 41 bytes of its record).
inline constexpr int kCivLongFrameMax = 50;
// Where the command sits: after the preamble and the two addresses.
inline constexpr std::size_t kCivCommandByte = 4;

// One frame from the controller (E0) to a radio, ready for the wire.
struct CivFrame {
    std::array<std::uint8_t, kCivLongFrameMax> bytes{};
    int length = 0;

    const std::uint8_t* data() const { return bytes.data(); }
};

// FE FE <address> E0 <command and data> FD. Bytes past the eighth of commandAndData are dropped,
// so the frame is 6 to 13 bytes long.
CivFrame BuildCivFrame(std::uint8_t radioAddress, std::span<const std::uint8_t> commandAndData);
inline CivFrame BuildCivFrame(std::uint8_t radioAddress,
                              std::initializer_list<std::uint8_t> commandAndData) {
    return BuildCivFrame(radioAddress, std::span(commandAndData.begin(), commandAndData.size()));
}
// The same up to the longest frame of all: bytes past what fits in kCivLongFrameMax dropped.
CivFrame BuildLongCivFrame(std::uint8_t radioAddress, std::span<const std::uint8_t> commandAndData);

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "radio/civ_commands.h"

#include <cstdint>
#include <vector>

// The scope's CI-V commands as command-and-data bytes for BuildCivFrame (radio/civ_frame.h).
inline constexpr std::uint8_t kScopeWaveform = 0x00;    // 27 00: a frame of a sweep, from the radio
inline constexpr std::uint8_t kScopeOnOff = 0x10;       // 27 10 00/01
inline constexpr std::uint8_t kScopeDataOutput = 0x11;  // 27 11 00/01
inline constexpr std::uint8_t kScopeCentreFixed = 0x14; // 27 14 <receiver> 00 centre / 01 fixed
inline constexpr std::uint8_t kScopeSpan = 0x15;        // 27 15 <receiver> <five BCD bytes>

// 27 10 01 / 27 10 00.
std::vector<std::uint8_t> ScopeOnCommand(bool on);
// 27 11 01 / 27 11 00: whether the radio sends its sweeps (27 00) on the line.
std::vector<std::uint8_t> ScopeDataOutputCommand(bool on);
// 27 14 <receiver> 00|01.
std::vector<std::uint8_t> ScopeCentreFixedCommand(bool fixed, int receiver = 0);
// 27 15 <receiver> and the half-width in Hz as five BCD bytes, lowest pair first. The radio takes
// only the values of ScopeHalfSpansHz() (radio/scope_layouts.h).
std::vector<std::uint8_t> ScopeSpanCommand(std::int64_t halfSpanHz, int receiver = 0);

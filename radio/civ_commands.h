// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// The CI-V bytes the program sends and reads, named once.
inline constexpr std::uint8_t kPreamble = 0xFE;
inline constexpr std::uint8_t kEndOfFrame = 0xFD;
inline constexpr std::uint8_t kControllerAddress = 0xE0;

// Commands. The radio reports its dial with 00 and 01 and answers the reads 03 and 04 in kind.
inline constexpr std::uint8_t kCmdFrequencyReport = 0x00;
inline constexpr std::uint8_t kCmdModeReport = 0x01;
inline constexpr std::uint8_t kCmdReadFrequency = 0x03;
inline constexpr std::uint8_t kCmdReadMode = 0x04;
inline constexpr std::uint8_t kCmdSetFrequency = 0x05;
inline constexpr std::uint8_t kCmdSetMode = 0x06;
inline constexpr std::uint8_t kCmdSelectVfo = 0x07;
inline constexpr std::uint8_t kCmdSelectMemory = 0x08;
inline constexpr std::uint8_t kCmdMemoryToVfo = 0x0A;
inline constexpr std::uint8_t kCmdSplit = 0x0F;

// Sub-commands of 07 and 0F.
inline constexpr std::uint8_t kVfoA = 0x00;
inline constexpr std::uint8_t kVfoB = 0x01;
inline constexpr std::uint8_t kVfoAEqualsB = 0xA0;
inline constexpr std::uint8_t kSplitOff = 0x00;
inline constexpr std::uint8_t kSplitOn = 0x01;

// The radio's answers to a set command.
inline constexpr std::uint8_t kAnswerOk = 0xFB;
inline constexpr std::uint8_t kAnswerRefused = 0xFA;

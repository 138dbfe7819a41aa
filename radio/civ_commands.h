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
// The other controls (radio_controls.h): attenuator, levels, functions, RIT and ΔTX.
inline constexpr std::uint8_t kCmdAttenuator = 0x11;
inline constexpr std::uint8_t kCmdLevel = 0x14;
inline constexpr std::uint8_t kCmdFunction = 0x16;
inline constexpr std::uint8_t kCmdOffset = 0x21;
// Meter reads, settings (data mode among them) and transmit: only for a radio whose row of the
// capability table (radio_capabilities.h) has the command; Morse (17) too.
inline constexpr std::uint8_t kCmdReadMeter = 0x15;
inline constexpr std::uint8_t kCmdSendCw = 0x17;
inline constexpr std::uint8_t kCmdSettings = 0x1A;
inline constexpr std::uint8_t kCmdTransmit = 0x1C;
inline constexpr std::uint8_t kCmdScope = 0x27;
// The IC-7300 family and later: frequency and mode of the selected (00) or the other (01) VFO.
inline constexpr std::uint8_t kCmdVfoFrequency = 0x25;
inline constexpr std::uint8_t kCmdVfoMode = 0x26;
inline constexpr std::uint8_t kSelectedVfo = 0x00;
inline constexpr std::uint8_t kOtherVfo = 0x01;

// Sub-commands of 07 and 0F.
inline constexpr std::uint8_t kVfoA = 0x00;
inline constexpr std::uint8_t kVfoB = 0x01;
inline constexpr std::uint8_t kVfoAEqualsB = 0xA0;
inline constexpr std::uint8_t kVfoExchange = 0xB0;
inline constexpr std::uint8_t kSplitOff = 0x00;
inline constexpr std::uint8_t kSplitOn = 0x01;

// Sub-commands of 14 (levels, two BCD bytes 00 00 to 02 55), 16 (functions, one byte) and 21
// (the RIT/ΔTX offset, then its two switches).
inline constexpr std::uint8_t kLevelAfGain = 0x01;
inline constexpr std::uint8_t kLevelRfGain = 0x02;
inline constexpr std::uint8_t kLevelSquelch = 0x03;
inline constexpr std::uint8_t kLevelRfPower = 0x0A;
inline constexpr std::uint8_t kLevelMicGain = 0x0B;
inline constexpr std::uint8_t kFunctionPreamp = 0x02;
inline constexpr std::uint8_t kFunctionAgc = 0x12;
inline constexpr std::uint8_t kFunctionNoiseBlanker = 0x22;
inline constexpr std::uint8_t kFunctionNoiseReduction = 0x40;
inline constexpr std::uint8_t kFunctionLock = 0x50;
inline constexpr std::uint8_t kOffsetFrequency = 0x00;
inline constexpr std::uint8_t kOffsetRit = 0x01;
inline constexpr std::uint8_t kOffsetXit = 0x02;

// Sub-command of 14: the keyer's speed, two BCD bytes 00 00 to 02 55 (6 to 48 WPM).
inline constexpr std::uint8_t kLevelKeySpeed = 0x0C;

// 17 with this one byte stops the Morse the radio is keying.
inline constexpr std::uint8_t kCwStop = 0xFF;

// Sub-commands of 15: the meters, each read as two BCD bytes 00 00 to 02 55.
inline constexpr std::uint8_t kMeterSignal = 0x02;
inline constexpr std::uint8_t kMeterPower = 0x11;
inline constexpr std::uint8_t kMeterSwr = 0x12;
inline constexpr std::uint8_t kMeterAlc = 0x13;

// Sub-commands of 1A: data mode, 06 <data> <filter> on most radios, 04 <data> on the IC-7200.
// Data 00 is off, 01 on (01 to 03 on a radio with three data modes); the filter is 00 while off.
inline constexpr std::uint8_t kSettingsDataMode = 0x06;
inline constexpr std::uint8_t kSettingsDataModeIc7200 = 0x04;
inline constexpr std::uint8_t kDataModeOff = 0x00;
inline constexpr std::uint8_t kDataModeOn = 0x01;
inline constexpr std::uint8_t kDataModeHighest = 0x03;
inline constexpr std::uint8_t kDataFilterOff = 0x00;
inline constexpr std::uint8_t kDataFilterHighest = 0x03;

// Sub-command of 1C: the transmitter, 00 receive, 01 transmit; 1C 00 alone reads it.
inline constexpr std::uint8_t kTransmitPtt = 0x00;
inline constexpr std::uint8_t kPttReceive = 0x00;
inline constexpr std::uint8_t kPttTransmit = 0x01;

// The radio's answers to a set command.
inline constexpr std::uint8_t kAnswerOk = 0xFB;
inline constexpr std::uint8_t kAnswerRefused = 0xFA;

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "radio/radio_capabilities.h"

#include <cstdint>
#include <optional>
#include <span>
#include <variant>

// The radio's answers to the transmit, meter, data-mode and keyer-speed reads, as the decoder hands
// them on: the command, its sub-command and the data bytes that follow, up to the closing FD.

struct PttReport {
    bool transmitting; // 1C 00 01
};
struct MeterReport {
    MeterKind kind;
    int raw; // 0 to 255, for meter_scale.h
};
struct DataModeReport {
    bool on;                            // data 01 to 03
    std::uint8_t dataMode;              // 00 off, 01 to 03 the radio's data modes D1 to D3
    std::optional<std::uint8_t> filter; // when the answer carries one (00 while off)
};
struct KeyerSpeedReport {
    int wpm; // 14 0C, read as words per minute
};

using RadioReport = std::variant<PttReport, MeterReport, DataModeReport, KeyerSpeedReport>;

// Nothing for a command these do not cover, or for data of the wrong length or out of range.
std::optional<RadioReport> DecodeRadioReport(std::uint8_t command, std::uint8_t subCommand,
                                             std::span<const std::uint8_t> data);

// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/radio_reports.h"

#include "radio/civ_commands.h"
#include "radio/cw_text.h"
#include "radio/meter_scale.h"

namespace {

std::optional<MeterKind> MeterForSubCommand(std::uint8_t subCommand) {
    switch (subCommand) {
    case kMeterSignal:
        return MeterKind::Signal;
    case kMeterPower:
        return MeterKind::Power;
    case kMeterSwr:
        return MeterKind::Swr;
    case kMeterAlc:
        return MeterKind::Alc;
    default:
        return std::nullopt;
    }
}

std::optional<RadioReport> DecodePtt(std::uint8_t subCommand, std::span<const std::uint8_t> data) {
    if (subCommand != kTransmitPtt || data.size() != 1 ||
        (data[0] != kPttReceive && data[0] != kPttTransmit)) {
        return std::nullopt;
    }
    return PttReport{data[0] == kPttTransmit};
}

std::optional<RadioReport> DecodeMeter(std::uint8_t subCommand,
                                       std::span<const std::uint8_t> data) {
    const auto kind = MeterForSubCommand(subCommand);
    const auto raw = ParseMeterValue(data);
    if (!kind || !raw) {
        return std::nullopt;
    }
    return MeterReport{*kind, *raw};
}

// One data byte, or (the form of most radios, and what the IC-756PROIII sends) data and filter.
std::optional<RadioReport> DecodeDataMode(std::uint8_t subCommand,
                                          std::span<const std::uint8_t> data) {
    if ((subCommand != kSettingsDataMode && subCommand != kSettingsDataModeIc7200) ||
        data.empty() || data.size() > 2 || data[0] > kDataModeHighest) {
        return std::nullopt;
    }
    DataModeReport report{data[0] != kDataModeOff, data[0], std::nullopt};
    if (data.size() == 2) {
        if (data[1] > kDataFilterHighest) {
            return std::nullopt;
        }
        report.filter = data[1];
    }
    return report;
}

std::optional<RadioReport> DecodeKeyerSpeed(std::uint8_t subCommand,
                                            std::span<const std::uint8_t> data) {
    const auto level = ParseMeterValue(data);
    if (subCommand != kLevelKeySpeed || !level) {
        return std::nullopt;
    }
    return KeyerSpeedReport{WpmForKeyerLevel(*level)};
}

} // namespace

std::optional<RadioReport> DecodeRadioReport(std::uint8_t command, std::uint8_t subCommand,
                                             std::span<const std::uint8_t> data) {
    switch (command) {
    case kCmdTransmit:
        return DecodePtt(subCommand, data);
    case kCmdReadMeter:
        return DecodeMeter(subCommand, data);
    case kCmdSettings:
        return DecodeDataMode(subCommand, data);
    case kCmdLevel:
        return DecodeKeyerSpeed(subCommand, data);
    default:
        return std::nullopt;
    }
}

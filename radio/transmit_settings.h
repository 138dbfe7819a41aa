// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "radio/radio_capabilities.h"

#include <chrono>
#include <optional>

// The settings of transmitting and its meters, as the settings store keeps them.
//
// "meters": 1 on, 0 off; absent (or anything else) means the radio's default, on for a radio
// with meters and off for the others (MetersOnByDefault), so the older radios' traffic stays as
// it was until the operator turns them on.
// "txLimitSec": how long one transmission may last before the program ends it, in seconds;
// 0 is no limit; absent, negative or not a number is 180 (three minutes); held to 3600.
inline constexpr const char* kMetersEntry = "meters";
inline constexpr const char* kTransmitLimitEntry = "txLimitSec";
inline constexpr std::chrono::seconds kDefaultTransmitLimit{180};
inline constexpr std::chrono::seconds kLongestTransmitLimit{3600};

struct MeterSetting {
    std::optional<bool> chosen; // what the operator chose; nothing while he has not
    bool on(const RadioCapabilities& radio) const {
        return chosen.value_or(MetersOnByDefault(radio));
    }
};
MeterSetting LoadMeterSetting();
void SaveMeterSetting(bool on);

// Zero: no limit.
std::chrono::seconds LoadTransmitLimit();
void SaveTransmitLimit(std::chrono::seconds limit);

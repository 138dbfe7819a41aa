// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/transmit_settings.h"

#include "platform/settings.h"

#include <algorithm>

namespace {

constexpr int kAbsent = -1;

} // namespace

MeterSetting LoadMeterSetting() {
    switch (GetProfileInt(kSettingsSection, kMetersEntry, kAbsent)) {
    case 0:
        return {false};
    case 1:
        return {true};
    default:
        return {};
    }
}

void SaveMeterSetting(bool on) {
    WriteProfileInt(kSettingsSection, kMetersEntry, on ? 1 : 0);
}

std::chrono::seconds LoadTransmitLimit() {
    const int seconds = GetProfileInt(kSettingsSection, kTransmitLimitEntry, kAbsent);
    if (seconds < 0) {
        return kDefaultTransmitLimit;
    }
    return std::min(std::chrono::seconds(seconds), kLongestTransmitLimit);
}

void SaveTransmitLimit(std::chrono::seconds limit) {
    const auto held = std::clamp(limit, std::chrono::seconds(0), kLongestTransmitLimit);
    WriteProfileInt(kSettingsSection, kTransmitLimitEntry, static_cast<int>(held.count()));
}

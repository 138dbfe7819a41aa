// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/modes.h"

#include <array>

namespace {

// Holds the mode table and translates between a row's index and the codes and names other layers
// use. The three lookups by value share FindMode, which returns the first matching row's index or
// kNoMode. Reordering rows changes what each index means.
constexpr std::array<ModeRow, kModeCount> kModes{{
    {"USB", 0x01, "USB ", "USB", 0x04, 2400, 1800, true},
    {"LSB", 0x00, "LSB ", "LSB", 0x08, 2400, 1800, true},
    {"AM", 0x02, "AM  ", "AM", 0x01, 6000, 3000, true},
    {"FM", 0x05, "FM  ", "FM", 0x20, 15000, 6000, true},
    {"WFM", 0x06, "WFM ", "WFM", 0x40, 230000, 50000, false},
    {"CW", 0x03, "CW  ", "CW", 0x02, 2400, 500, false},
    {"RTTY", 0x04, "RTTY", "RTTY", 0x10, 2400, 500, false},
}};

template <typename Matches> int FindMode(Matches matches) {
    for (int index = 0; index < kModeCount; ++index) {
        if (matches(kModes[static_cast<std::size_t>(index)]))
            return index;
    }
    return kNoMode;
}

} // namespace

std::span<const ModeRow> Modes() {
    return kModes;
}

const ModeRow* ModeAt(int modeIndex) {
    if (modeIndex < 0 || modeIndex >= kModeCount)
        return nullptr;
    return &kModes[static_cast<std::size_t>(modeIndex)];
}

int ModeIndexForCivCode(int civCode) {
    // Compared as int, so a code such as 0x101 matches no row instead of being cut to 0x01.
    return FindMode([civCode](const ModeRow& row) { return row.civCode == civCode; });
}

int ModeIndexForStationChar(char modeChar) {
    if (modeChar == '\0')
        return kNoMode;
    // One letter is enough because no two rows start alike; front() needs every row's text to be
    // non-empty.
    return FindMode([modeChar](const ModeRow& row) { return row.stationText.front() == modeChar; });
}

int ModeIndexForRigctlName(std::string_view name) {
    return FindMode([name](const ModeRow& row) { return row.rigctlName == name; });
}

int ModeCodeForIndex(int modeIndex) {
    const ModeRow* row = ModeAt(modeIndex);
    // The result is an int because 0x00 is a real code (LSB), so only a negative value can mean no
    // mode.
    return row != nullptr ? row->civCode : -1;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// The program's modes, one row each, in the order of the window's mode buttons: every layer
// (the CI-V frames, the buttons, the station file, the rigctl server) takes a mode's code or
// name from here, and a mode is passed around as its index in this table.
inline constexpr int kModeCount = 7;
inline constexpr int kNoMode = -1;
inline constexpr std::uint8_t kFilterNormal = 0x01;
inline constexpr std::uint8_t kFilterNarrow = 0x02;

struct ModeRow {
    std::string_view name;        // the button's text: "USB"
    std::uint8_t civCode;         // the mode byte of frames 01, 04 and 06
    std::string_view stationText; // the station line's four columns: "USB ", "AM  "
    std::string_view rigctlName;  // Hamlib's name of the mode
    unsigned hamlibBit;           // the mode's bit in Hamlib's mode masks
    int normalHz;                 // the passbands the rigctl server gives for the two filters
    int narrowHz;
    bool dataForm; // the radios' data mode applies to it (USB-D, FM-D)
};

std::span<const ModeRow> Modes();
// Null for an index outside the table.
const ModeRow* ModeAt(int modeIndex);
// The index of the mode, kNoMode when no row has it.
int ModeIndexForCivCode(int civCode);
// The station line's mode column holds the text's first letter: 'U', 'L', 'A', 'F', 'W', 'C', 'R'.
int ModeIndexForStationChar(char modeChar);
int ModeIndexForRigctlName(std::string_view name);
// -1 for an index outside the table.
int ModeCodeForIndex(int modeIndex);

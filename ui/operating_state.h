// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the operator has set up in the main window, kept from one handler to the next; the
// radio's half (offset, tracking, VFO B) is the radio session's. The window's thread alone reads
// and writes it.
// The Step list's row the window starts on: 1 kHz.
inline constexpr int kStepIndexAtStart = 3;

struct OperatingState {
    // The row of the Step list the tuning steps by.
    int stepIndex = kStepIndexAtStart;
    // Whether Enter tunes the selected station, or recalls the typed memory channel; the list
    // wins when both are set.
    bool listActive = false;
    bool memEditActive = false;
};

#pragma once

#include <cstdint>

// Mode buttons are indexed 0 to 6 in the order USB, LSB, AM, FM, WFM, CW, RTTY; their control
// IDs are 1001 to 1007 in that order. The CI-V mode code is another numbering.
inline constexpr int kModeCount = 7;
inline constexpr int kFirstModeButtonId = 1001;
inline constexpr std::uint8_t kFilterNormal = 0x01;
inline constexpr std::uint8_t kFilterNarrow = 0x02;

// -1 for an index outside 0 to 6.
int ModeCodeForIndex(int modeIndex);
// Control ID of the mode button for a CI-V mode code, 0 for an unknown code.
int ModeButtonIdForCode(int modeCode);

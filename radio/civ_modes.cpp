#include "radio/civ_modes.h"

#include <array>

namespace {

// CI-V mode code of each mode button, by button index (USB, LSB, AM, FM, WFM, CW, RTTY).
constexpr std::array<int, kModeCount> kModeCodeByIndex{0x01, 0x00, 0x02, 0x05, 0x06, 0x03, 0x04};

} // namespace

int ModeCodeForIndex(int modeIndex) {
    if (modeIndex < 0 || modeIndex >= kModeCount) {
        return -1;
    }
    return kModeCodeByIndex[static_cast<std::size_t>(modeIndex)];
}

int ModeButtonIdForCode(int modeCode) {
    for (int index = 0; index < kModeCount; ++index) {
        if (kModeCodeByIndex[static_cast<std::size_t>(index)] == modeCode) {
            return kFirstModeButtonId + index;
        }
    }
    return 0;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/memory_layouts.h"

#include <algorithm>
#include <array>

namespace {

// LSB, USB, AM, CW, RTTY, FM, CW-R, RTTY-R; the IC-7610 adds PSK and PSK-R.
constexpr std::array<std::uint8_t, 8> kIc7300Modes{0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x07, 0x08};
constexpr std::array<std::uint8_t, 10> kIc7610Modes{0x00, 0x01, 0x02, 0x03, 0x04,
                                                    0x05, 0x07, 0x08, 0x12, 0x13};

// The IC-705 and the IC-9700 keep longer records (D-STAR call signs, the IC-9700's band byte);
// they get rows once their layouts are checked against their references.
constexpr std::array<MemoryLayout, 2> kLayouts{{
    {0x94, "IC-7300", 99, 2, 10, 0x01, kIc7300Modes,
     "Icom IC-7300 CI-V reference, command 1A 00 (memory contents)"},
    {0x98, "IC-7610", 99, 2, 10, 0x03, kIc7610Modes,
     "Icom IC-7610 CI-V reference guide, command 1A 00 (memory contents)"},
}};

// Split/select, then two VFOs of frequency, mode, filter, data, duplex/tone and two tones.
constexpr std::size_t kVfoBytes = 5 + 1 + 1 + 1 + 1 + 3 + 3;

} // namespace

std::size_t MemoryLayout::recordSize() const {
    return 1 + 2 * kVfoBytes + nameLength;
}

std::span<const MemoryLayout> MemoryLayouts() {
    return kLayouts;
}

const MemoryLayout* MemoryLayoutForAddress(int address) {
    const auto found = std::ranges::find(kLayouts, address & 0xFF, &MemoryLayout::address);
    return found == kLayouts.end() ? nullptr : &*found;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/scope_layouts.h"

#include <algorithm>
#include <array>

namespace {

// Points, sequences and scale from Icom's CI-V references of each radio (USB port): 475 points
// of 0 to 160 in 11 frames, or 689 points of 0 to 200 in 15 frames.
constexpr std::array<ScopeLayout, 5> kLayouts{{
    {0x8E, "IC-785x", 689, 15, 200, true, true, true},
    {0x94, "IC-7300", 475, 11, 160, true, true, false},
    {0x98, "IC-7610", 689, 15, 200, true, true, true},
    {0xA2, "IC-9700", 475, 11, 160, true, true, true},
    {0xA4, "IC-705", 475, 11, 160, true, true, false},
}};

constexpr std::array<std::int64_t, 8> kHalfSpansHz{2'500,  5'000,   10'000,  25'000,
                                                   50'000, 100'000, 250'000, 500'000};

} // namespace

std::span<const ScopeLayout> ScopeLayouts() {
    return kLayouts;
}

const ScopeLayout* ScopeLayoutForAddress(int address) {
    const int low = address & 0xFF;
    const auto found = std::find_if(kLayouts.begin(), kLayouts.end(),
                                    [low](const ScopeLayout& row) { return row.address == low; });
    return found == kLayouts.end() ? nullptr : &*found;
}

std::span<const std::int64_t> ScopeHalfSpansHz() {
    return kHalfSpansHz;
}

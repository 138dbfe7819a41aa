// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

// How the radio's scope places its window: around the dial (centre), between two fixed edges, or
// either of those with the waterfall scrolling instead of the window.
enum class ScopeMode : std::uint8_t { Centre, Fixed, ScrollCentre, ScrollFixed };

// One whole sweep of the radio's scope, left (lowHz) to right (highHz).
struct ScopeSweep {
    ScopeMode mode = ScopeMode::Centre;
    int receiver = 0; // 0 main, 1 sub (the dual-scope radios)
    std::int64_t lowHz = 0;
    std::int64_t highHz = 0;
    bool outOfRange = false;          // the radio has no picture for this window: points are all 0
    std::vector<std::uint8_t> points; // 0 to pointMax each
    int pointMax = 160;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// The radios that send their spectrum scope over CI-V (27 00), one row each, keyed by CI-V
// address as the model table is: how a sweep comes (points, the sequences it is cut into over
// USB, the top value of a point) and which scope settings the radio takes.
struct ScopeLayout {
    int address;
    std::string_view name;
    int points;       // points of one sweep
    int sequences;    // frames of one sweep: the header frame, then the points' frames
    int pointMax;     // a point's value at the top of the scale
    bool centreFixed; // 27 14: centre or fixed mode
    bool span;        // 27 15: the half-width of the window in centre mode
    bool dualScope;   // main and sub scopes (the receiver byte may be 01)
};

std::span<const ScopeLayout> ScopeLayouts();

// The row for this CI-V address; null for a radio without a scope.
const ScopeLayout* ScopeLayoutForAddress(int address);

// The half-widths the span command takes (centre mode), narrowest first: the window is the dial
// plus and minus one of these.
std::span<const std::int64_t> ScopeHalfSpansHz();

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

namespace civsim {

// How a radio with a spectrum scope sends it over USB: the sweep's points, the frames it is cut
// into (a header frame, then 50 points a frame, the rest in the last) and a point's top value.
struct ScopeModel {
    std::string_view radio; // as radioModels() names it
    int points;
    int sequences;
    int pointMax;
};

// Nothing for a radio without a scope.
const ScopeModel* findScopeModel(std::string_view radioName);

} // namespace civsim

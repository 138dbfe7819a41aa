// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/civ-sim/scope_model.h"

#include <array>

namespace civsim {

namespace {

// From Icom's CI-V references: 475 points of 0 to 160 in 11 frames; the IC-7610's 689 of 0 to 200
// in 15.
constexpr std::array<ScopeModel, 4> kScopes{{
    {"IC-7300", 475, 11, 160},
    {"IC-705", 475, 11, 160},
    {"IC-9700", 475, 11, 160},
    {"IC-7610", 689, 15, 200},
}};

} // namespace

const ScopeModel* findScopeModel(std::string_view radioName) {
    for (const ScopeModel& model : kScopes) {
        if (model.radio == radioName)
            return &model;
    }
    return nullptr;
}

} // namespace civsim

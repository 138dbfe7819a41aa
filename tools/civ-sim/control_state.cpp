// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/civ-sim/control_state.h"

#include "tools/civ-sim/radio_model.h"

#include <algorithm>
#include <utility>

namespace civsim {

namespace {

constexpr std::array<std::string_view, kKnobCount> kNames{"af",   "rf",     "sql", "txpower", "mic",
                                                          "att",  "preamp", "nb",  "nr",      "agc",
                                                          "lock", "offset", "rit", "xit"};

constexpr std::array<bool, kKnobCount> kAll{true, true, true, true, true, true, true,
                                            true, true, true, true, true, true, true};
constexpr std::array<bool, kKnobCount> kAllButXit{true, true, true, true, true, true, true,
                                                  true, true, true, true, true, true, false};

constexpr ControlCaps kNone{};
constexpr std::array<std::pair<std::string_view, ControlCaps>, 4> kCaps{{
    {"IC-7300", {kAll, {20}, 2}},
    {"IC-7610", {kAll, {6, 12, 18}, 2}},
    {"IC-9700", {kAllButXit, {10}, 2}},
    {"IC-705", {kAll, {20}, 2}},
}};

constexpr int kLevelTop = 255;
constexpr int kOffsetLimit = 9999;

} // namespace

bool ControlCaps::takesAttenuation(int db) const {
    return db == 0 || (db > 0 && std::ranges::find(attenuatorDb, db) != attenuatorDb.end());
}

const ControlCaps& controlCapsFor(const RadioModel& model) {
    for (const auto& [name, caps] : kCaps)
        if (name == model.name)
            return caps;
    return kNone;
}

std::string_view knobName(Knob knob) {
    return kNames[static_cast<std::size_t>(knob)];
}

std::optional<Knob> knobFromName(std::string_view name) {
    const auto found = std::ranges::find(kNames, name);
    if (found == kNames.end())
        return std::nullopt;
    return static_cast<Knob>(found - kNames.begin());
}

int knobLowest(Knob knob) {
    switch (knob) {
    case Knob::Offset:
        return -kOffsetLimit;
    case Knob::Agc:
        return 1;
    default:
        return 0;
    }
}

int knobHighest(Knob knob, const ControlCaps& caps) {
    switch (knob) {
    case Knob::Af:
    case Knob::Rf:
    case Knob::Squelch:
    case Knob::RfPower:
    case Knob::Mic:
        return kLevelTop;
    case Knob::Attenuator:
        return *std::ranges::max_element(caps.attenuatorDb);
    case Knob::Preamp:
        return caps.preampSteps;
    case Knob::Agc:
        return 3;
    case Knob::Offset:
        return kOffsetLimit;
    default:
        return 1;
    }
}

std::string ControlState::describe(const ControlCaps& caps) const {
    std::string text;
    std::string refused;
    for (int i = 0; i < kKnobCount; ++i) {
        const auto knob = static_cast<Knob>(i);
        if (!caps.hasKnob(knob))
            continue;
        text += " " + std::string(knobName(knob)) + "=" + std::to_string(value(knob));
        if (refuses(knob))
            refused += (refused.empty() ? "" : ",") + std::string(knobName(knob));
    }
    if (!refused.empty())
        text += " refused=" + refused;
    return text;
}

} // namespace civsim

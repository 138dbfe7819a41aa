// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/civ-sim/control_console.h"

#include "tools/civ-sim/control_state.h"
#include "tools/civ-sim/radio_model.h"

#include <charconv>

namespace civsim {

ControlConsole::ControlConsole(ControlState& state, const RadioModel& model)
    : m_state(state), m_model(model), m_caps(controlCapsFor(model)) {}

std::optional<std::string> ControlConsole::execute(std::string_view command,
                                                   std::string_view args) {
    if (command != "control")
        return std::nullopt;
    const auto space = args.find(' ');
    const std::string_view first = args.substr(0, space);
    const std::string_view rest =
        space == std::string_view::npos ? std::string_view{} : args.substr(space + 1);
    const bool refusal = first == "refuse" || first == "accept";
    const std::string_view name = refusal ? rest : first;
    const auto knob = knobFromName(name);
    if (!knob)
        return "error: control takes NAME VALUE, refuse NAME or accept NAME (names: af rf sql "
               "txpower mic att preamp nb nr agc lock offset rit xit)";
    if (!m_caps.hasKnob(*knob))
        return "error: the " + std::string(m_model.name) + " has no " + std::string(name);
    if (refusal) {
        m_state.setRefuses(*knob, first == "refuse");
        return "ok";
    }
    int value = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
    const bool inRange = value >= knobLowest(*knob) && value <= knobHighest(*knob, m_caps) &&
                         (*knob != Knob::Attenuator || m_caps.takesAttenuation(value));
    if (rest.empty() || error != std::errc() || end != rest.data() + rest.size() || !inRange)
        return "error: " + std::string(name) + " takes " + std::to_string(knobLowest(*knob)) +
               " to " + std::to_string(knobHighest(*knob, m_caps));
    m_state.setValue(*knob, value);
    return "ok";
}

} // namespace civsim

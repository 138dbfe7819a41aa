// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tools/civ-sim/hex.h"
#include "tools/civ-sim/transmit_commands.h"

#include <cstdint>
#include <optional>

namespace civsim {

class ControlState;
struct ControlCaps;

// The radio's side of 11 (attenuator), 14 (levels), 16 (functions) and 21 (RIT/ΔTX): a read
// answers with the value, a set with FB; a control the radio lacks or refuses, and bad data,
// get FA.
class ControlCommands {
  public:
    ControlCommands(ControlState& state, const ControlCaps& caps) : m_state(state), m_caps(caps) {}

    // Nothing for another command.
    std::optional<TransmitCommands::Answer> answer(std::uint8_t command, const Bytes& data);

  private:
    ControlState& m_state;
    const ControlCaps& m_caps;
};

} // namespace civsim

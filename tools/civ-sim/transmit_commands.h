// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tools/civ-sim/hex.h"

#include <cstdint>
#include <optional>
#include <string>

namespace civsim {

class RadioState;
struct TransmitCaps;

// The radio's side of 1C (transmit), 15 (meters) and 1A (data mode among its settings). A command
// the radio's caps do not have is refused (FA), as is bad data.
class TransmitCommands {
  public:
    struct Answer {
        enum class Kind { Accepted, Refused, Reply } kind;
        Bytes reply; // for Reply: the answer's command and data
    };

    TransmitCommands(RadioState& state, const TransmitCaps& caps);

    // Nothing for a command other than 1C, 15 and 1A.
    std::optional<Answer> answer(std::uint8_t command, const Bytes& data);
    // What the last answer changed or refused, for the wire log ("ptt: transmitting").
    std::optional<std::string> takeNote();

  private:
    Answer ptt(const Bytes& data);
    Answer meter(const Bytes& data) const;
    Answer dataMode(const Bytes& data);

    RadioState& m_state;
    const TransmitCaps& m_caps;
    std::optional<std::string> m_note;
};

// Whether a mode may carry data mode: the SSB modes, AM and FM (mode codes 00, 01, 02, 05).
bool modeTakesData(std::uint8_t modeCode);

} // namespace civsim

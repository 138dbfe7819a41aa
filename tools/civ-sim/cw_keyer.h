// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tools/civ-sim/clock.h"
#include "tools/civ-sim/transmit_commands.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace civsim {

class RadioState;
struct RadioModel;

// The radio's keyer: 17 with up to thirty characters keys them, in CW only, for as long as they
// take at the keyer speed; 17 FF stops it. 14 0C reads and sets the speed, 0 to 255 over 6 to 48
// words per minute. A radio that does not key Morse refuses 17 (FA); 14 0C is then the
// controls' to answer.
class CwKeyer {
  public:
    CwKeyer(RadioState& state, const RadioModel& model);

    bool keysMorse() const { return m_keysMorse; }
    // Nothing for a command other than 17 and 14 0C.
    std::optional<TransmitCommands::Answer> answer(std::uint8_t command, const Bytes& data,
                                                   Nanos now);
    // What the last answer changed, for the wire log ("cw: CQ TEST").
    std::optional<std::string> takeNote() { return std::exchange(m_note, std::nullopt); }
    // The console's "cw": what was keyed so far, and what still waits.
    std::string report(Nanos now);

  private:
    TransmitCommands::Answer key(const Bytes& data, Nanos now);
    TransmitCommands::Answer speed(const Bytes& data, Nanos now);
    // Moves what has been keyed by now from the waiting text to the keyed.
    void follow(Nanos now);
    Nanos characterNanos() const;
    int wpm() const;

    RadioState& m_state;
    bool m_keysMorse;
    int m_level;
    std::string m_keyed;
    std::string m_waiting;
    Nanos m_waitingFrom = 0;
    std::optional<std::string> m_note;
};

} // namespace civsim

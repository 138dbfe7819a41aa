// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tools/civ-sim/transmit_state.h"

#include <optional>
#include <string>
#include <string_view>

namespace civsim {

class RadioState;
struct RadioModel;
struct TransmitCaps;

// The operator's commands for the transmitter, the meters and data mode:
//   smeter RAW|Sn|S9+DB   the received signal (0 to 255, or S0 to S9, S9+1 to S9+60)
//   power RAW | swr RAW | alc RAW   what those meters read while transmitting (0 to 255)
//   smeter|power|swr|alc refuse|accept   whether the radio answers that meter's read (FA)
//   ptt on|off            the operator's own key (microphone or front panel)
//   ptt refuse|accept     whether the radio takes 1C 00 01 (refused: FA)
//   data on|off [A|B]     data mode (filter 1), as the front panel's DATA key, on what the
//                         radio works on or on that VFO
// Each answers "ok" or "error: ..." (among them, for a radio without the feature).
class TransmitConsole {
  public:
    TransmitConsole(RadioState& state, const RadioModel& model);

    // Nothing for a command that is not one of these.
    std::optional<std::string> execute(std::string_view command, std::string_view args);

    static constexpr std::string_view kHelp =
        "smeter RAW or Sn or S9+DB or refuse or accept | power N or refuse or accept | "
        "swr N or refuse or accept | alc N or refuse or accept | ptt on|off | ptt refuse | "
        "ptt accept | data on|off [A or B]";

  private:
    std::string smeter(std::string_view args);
    std::string level(std::string_view command, std::string_view args);
    std::string ptt(std::string_view args);
    std::string data(std::string_view args);
    std::string refuseMeter(Meter meter, std::string_view args);
    std::string lacks(std::string_view what) const;

    RadioState& m_state;
    const RadioModel& m_model;
    const TransmitCaps& m_caps;
};

// The raw S-meter reading for "120", "S5" or "S9+20" (S-units on the radio's scale: 0 = S0,
// 120 = S9, 241 = S9+60 dB); nothing for anything else.
std::optional<int> parseSignal(std::string_view text);

} // namespace civsim

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace civsim {

class ControlState;
struct ControlCaps;
struct RadioModel;

// The operator's commands for the other controls, turned on the radio's own front panel (the
// radio tells no one; a controller must ask):
//   control NAME VALUE     af rf sql txpower mic 0 to 255, att dB, preamp 0 to 2, nb nr lock
//                          rit xit 0 or 1, agc 1 fast 2 mid 3 slow, offset -9999 to 9999 Hz
//   control refuse NAME    the radio answers FA to its reads and sets from now on
//   control accept NAME    and takes them again
class ControlConsole {
  public:
    ControlConsole(ControlState& state, const RadioModel& model);

    // Nothing for a command that is not "control".
    std::optional<std::string> execute(std::string_view command, std::string_view args);

    static constexpr std::string_view kHelp =
        "control NAME VALUE | control refuse NAME | control accept NAME";

  private:
    ControlState& m_state;
    const RadioModel& m_model;
    const ControlCaps& m_caps;
};

} // namespace civsim

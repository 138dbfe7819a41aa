// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tools/civ-sim/control_console.h"
#include "tools/civ-sim/hex.h"
#include "tools/civ-sim/transmit_console.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace civsim {

class CommandHandler;
class LineControl;
class RadioState;
struct RadioModel;

// The operator at the radio: one command a line, one line of answer for each ("ok",
// "error: ...", or the line a query asks for).
class OperatorConsole {
  public:
    OperatorConsole(RadioState& state, CommandHandler& handler, const RadioModel& model,
                    std::uint8_t address, LineControl& line);

    // Nothing for an empty line.
    std::optional<std::string> execute(std::string_view line);

  private:
    std::string dial(std::string_view args);
    std::string mode(std::string_view args);
    std::string power(bool on);
    std::string plug(bool plugged);
    std::string transceive(std::string_view args);
    std::string vanish();
    std::string appear();
    std::string hangup();
    std::string raw(std::string_view args);
    std::string refuse(std::string_view args);
    std::string flood(std::string_view args);
    std::string memory(std::string_view args);
    std::string state() const;
    std::string quit();

    void report(Bytes frame);

    RadioState& m_state;
    CommandHandler& m_handler;
    const RadioModel& m_model;
    std::uint8_t m_address;
    LineControl& m_line;
    TransmitConsole m_transmit;
    ControlConsole m_controls;
};

} // namespace civsim

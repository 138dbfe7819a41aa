// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tools/civ-sim/civ_frame.h"
#include "tools/civ-sim/control_commands.h"
#include "tools/civ-sim/cw_keyer.h"
#include "tools/civ-sim/memory_bank.h"
#include "tools/civ-sim/radio_state.h"
#include "tools/civ-sim/transmit_commands.h"

#include <optional>
#include <span>
#include <vector>

namespace civsim {

struct RadioModel;

// The radio's command table: turns one frame addressed to it into its answer and its change of
// state. Every frame gets an answer; what the radio cannot do or cannot read is refused (FA).
class CommandHandler {
  public:
    CommandHandler(RadioState& state, const RadioModel& model, std::uint8_t address);

    Bytes answer(const CivFrame& frame);

    // Frames that begin with these bytes (command, then the data's first bytes) are refused
    // (FA) and change nothing, as a radio refuses what its menus forbid; none clears the list.
    void refuse(Bytes commandAndData) { m_refused.push_back(std::move(commandAndData)); }
    void refuseNone() { m_refused.clear(); }

    // The reports the radio sends by itself (to every station) when its dial or mode is changed.
    Bytes frequencyReport() const;
    Bytes modeReport() const;

    // What the last answer changed or refused of transmit, data mode and the keyer, for the
    // wire log.
    std::optional<std::string> takeNote() {
        if (auto note = m_keyer.takeNote())
            return note;
        return m_transmit.takeNote();
    }
    CwKeyer& keyer() { return m_keyer; }
    MemoryBank& memories() { return m_memories; }

  private:
    Bytes reply(std::uint8_t to, std::uint8_t command, const Bytes& data) const;
    Bytes accepted(std::uint8_t to) const;
    Bytes refused(std::uint8_t to) const;
    Bytes answerOf(std::uint8_t to, const TransmitCommands::Answer& answer) const;
    Bytes frequencyBytes(const Setting& setting) const;
    Bytes modeBytes(const Setting& setting) const;
    const Setting& vfoSetting(std::uint8_t which) const;

    std::optional<std::uint64_t> tunableFrequency(std::span<const std::uint8_t> data) const;
    struct ModeChoice {
        Mode mode;
        bool narrow;
    };
    std::optional<ModeChoice> modeChoice(std::uint8_t code,
                                         std::optional<std::uint8_t> filter) const;

    bool setFrequency(const Bytes& data);
    bool setMode(const Bytes& data);
    Bytes vfoFrequency(std::uint8_t to, const Bytes& data);
    Bytes vfoMode(std::uint8_t to, const Bytes& data);
    bool selectVfo(const Bytes& data);
    bool selectChannel(const Bytes& data);
    bool setSplit(const Bytes& data);

    RadioState& m_state;
    const RadioModel& m_model;
    std::uint8_t m_address;
    TransmitCommands m_transmit;
    MemoryBank m_memories;
    std::vector<Bytes> m_refused;
    ControlCommands m_controls;
    CwKeyer m_keyer;
};

} // namespace civsim

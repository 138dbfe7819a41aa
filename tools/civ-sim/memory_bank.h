// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tools/civ-sim/hex.h"
#include "tools/civ-sim/transmit_commands.h"

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace civsim {

class RadioState;
struct RadioModel;

// The whole memory channels of the radios that read and write them with 1A 00 (the IC-7300 and
// the IC-7610): channels 1 to 99 and the scan edges P1 and P2 (100, 101), each the 41 bytes of
// the radio's record or empty. A read answers the record (FF when empty), a write of a record
// or of FF (clearing) is acknowledged; a channel outside the range, a record of another length
// or one the radio could not tune is refused (FA). Channels 1 to 99 start as the front panel's
// memory channels, so that a recall (08, 0A) and a read agree, and a write is what a recall
// then tunes.
class MemoryBank {
  public:
    static constexpr int kChannels = 101;
    static constexpr std::size_t kRecordSize = 41;

    MemoryBank(RadioState& state, const RadioModel& model);

    bool present() const { return m_present; }
    // Nothing for a command other than 1A 00, or on a radio without the bank.
    std::optional<TransmitCommands::Answer> answer(std::uint8_t command, const Bytes& data);

    // The operator's commands:
    //   channel N              "channel=N empty" or "channel=N record=HEX..."
    //   channel N set HEX...   puts any bytes there, a damaged record among them
    //   channel N clear        empties it
    //   channel N refuse|accept   whether the radio takes writes to it
    // N is 1 to 101, or P1, P2. Nothing for another command.
    std::optional<std::string> execute(std::string_view command, std::string_view args);
    static constexpr std::string_view kHelp =
        "channel N | channel N set HEX... | channel N clear | channel N refuse | channel N accept";

  private:
    TransmitCommands::Answer write(int channel, const Bytes& record);
    std::optional<int> channelNumber(std::string_view text) const;
    void followFrontPanel(int channel);

    RadioState& m_state;
    const RadioModel& m_model;
    bool m_present;
    std::array<std::optional<Bytes>, kChannels> m_records;
    std::set<int> m_refused;
};

} // namespace civsim

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace civsim {

struct TransmitCaps;

// The four meters a radio may have, each read with its own 15 sub-command.
enum class Meter { Signal, Power, Swr, Alc };

// The transmitter and the meters of the radio (data mode goes with each VFO: radio_state.h).
//
// Each meter has a level the operator sets (raw 0 to 255, the radio's own scale). What the radio
// reads out follows the transmitter: the S-meter shows the signal while receiving and 0 while
// transmitting; power, SWR and ALC show their levels while transmitting and 0 while receiving.
class TransmitState {
  public:
    static constexpr int kMeterMax = 255;

    bool transmitting() const { return m_transmitting; }
    void setTransmitting(bool on) { m_transmitting = on; }
    // A radio that refuses to be keyed over CI-V (its "CI-V TX" menu off, or a transmit inhibit).
    bool refusesPtt() const { return m_refusesPtt; }
    void setRefusesPtt(bool refuses) { m_refusesPtt = refuses; }

    int level(Meter meter) const { return m_levels[static_cast<std::size_t>(meter)]; }
    void setLevel(Meter meter, int raw);
    int reading(Meter meter) const;
    // A meter the radio answers FA for, as a radio whose firmware lacks one does.
    bool refuses(Meter meter) const { return m_refusedMeters[static_cast<std::size_t>(meter)]; }
    void setRefuses(Meter meter, bool refuses) {
        m_refusedMeters[static_cast<std::size_t>(meter)] = refuses;
    }

    // " tx=off ptt=accepts smeter=0 ..." for what the radio has; empty for a radio with none.
    std::string describe(const TransmitCaps& caps) const;

  private:
    bool m_transmitting = false;
    bool m_refusesPtt = false;
    std::array<int, 4> m_levels{};
    std::array<bool, 4> m_refusedMeters{};
};

} // namespace civsim

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "radio/radio_capabilities.h"

#include <array>
#include <atomic>
#include <chrono>
#include <optional>

class RadioLink;
struct MeterReport;
struct RadioState;

// Reads the radio's meters in turn while the operator shows them: the S-meter while receiving;
// power, SWR and ALC while transmitting. A meter the radio refused is not asked for again until
// the port is reopened. Owned and called by the radio worker.
class MeterPolling {
  public:
    using Clock = std::chrono::steady_clock;

    MeterPolling(RadioLink& link, RadioState& state) : m_link(link), m_state(state) {}

    // Safe from any thread.
    void setWanted(bool wanted) { m_wanted = wanted; }
    // Between operations: the next meter read when one is due (none while the radio is silent).
    void poll(Clock::time_point now, bool radioSilent);
    // The radio's reading goes into the state.
    void take(const MeterReport& report);
    // The radio refused the read that is out (FA with the meter's command).
    void refused();
    // A new port, or the same one reopened: every meter is asked for again.
    void reset();

  private:
    RadioLink& m_link;
    RadioState& m_state;
    std::atomic<bool> m_wanted{false};
    Clock::time_point m_nextRead{};
    std::optional<MeterKind> m_asked;
    std::array<bool, 4> m_refused{};
    int m_turn = 0;
};

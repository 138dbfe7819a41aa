// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "radio/radio_link.h"

#include <chrono>
#include <optional>

// Asks a quiet radio where it is, as RequestFreqAndMode does, when the link says a poll is due:
// the frequency read at once, the mode read kPollModeDelayMs later between operations, not in a
// pause, so that it never holds up what the operator asks meanwhile. Owned and called by the
// radio worker.
class LinkPolling {
  public:
    using Clock = std::chrono::steady_clock;

    explicit LinkPolling(RadioLink& link) : m_link(link) {}

    // After the link was tended; returns when the link or the poll next has something to do.
    Clock::time_point tend(const RadioLink::Tending& tending, Clock::time_point now);

  private:
    RadioLink& m_link;
    // The mode read of a poll whose frequency read went out, and when it is due.
    std::optional<Clock::time_point> m_modeDue;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/link_polling.h"

#include <algorithm>

LinkPolling::Clock::time_point LinkPolling::tend(const RadioLink::Tending& tending,
                                                 Clock::time_point now) {
    if (tending.pollDue && m_link.startPoll())
        m_modeDue = now + std::chrono::milliseconds(RadioLink::kPollModeDelayMs);
    if (m_modeDue && now >= *m_modeDue) {
        m_modeDue.reset();
        m_link.finishPoll();
    }
    return m_modeDue ? std::min(tending.nextChange, *m_modeDue) : tending.nextChange;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/silence_rule.h"

#include "radio/display.h"
#include "radio/freq_codec.h"
#include "radio/radio_link.h"
#include "radio/radio_state.h"

namespace {

constexpr std::chrono::seconds kAskInterval{1};

} // namespace

bool SilenceRule::askDue(std::chrono::steady_clock::time_point now) {
    if (!m_silent || !m_link.isOpen() || now < m_nextAsk)
        return false;
    m_nextAsk = now + kAskInterval;
    return true;
}

std::chrono::steady_clock::time_point SilenceRule::nextAsk() const {
    return m_silent ? m_nextAsk : std::chrono::steady_clock::time_point::max();
}

bool SilenceRule::follow(bool reopened) {
    const bool silent = m_link.radioSilent();
    if (silent == m_silent)
        return false;
    m_silent = silent;
    if (silent) {
        m_nextAsk = std::chrono::steady_clock::now() + kAskInterval;
        if (m_state.radioFreqMHz > 0.0)
            m_display.ShowFrequency(FormatFrequency(m_state.radioFreqMHz));
        return false;
    }
    return !reopened;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/silence_rule.h"

#include "radio/display.h"
#include "radio/freq_codec.h"
#include "radio/radio_link.h"
#include "radio/radio_state.h"

bool SilenceRule::follow(bool reopened) {
    const bool silent = m_link.radioSilent();
    if (silent == m_silent)
        return false;
    m_silent = silent;
    if (silent) {
        if (m_state.radioFreqMHz > 0.0)
            m_display.ShowFrequency(FormatFrequency(m_state.radioFreqMHz));
        return false;
    }
    return !reopened;
}

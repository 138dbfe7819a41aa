// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/orvex3_dlg.h"

#include "radio/radio_session.h"

#include <array>

// Mode buttons and the Narrow box.

std::array<QAbstractButton*, kModeCount> COrvex3Dlg::ModeButtons() {
    return {&m_rbUsb, &m_rbLsb, &m_rbAm, &m_rbFm, &m_rbWfm, &m_rbCw, &m_rbRtty};
}

void COrvex3Dlg::OnMode(int modeIndex) {
    m_session.setMode(modeIndex);
}

// Resends the checked mode with the filter the box now shows.
void COrvex3Dlg::OnNarrow() {
    const std::array<QAbstractButton*, kModeCount> modeButtons = ModeButtons();
    int checked = kNoMode;
    for (int index = 0; index < kModeCount; ++index) {
        if (modeButtons[static_cast<std::size_t>(index)]->isChecked()) {
            checked = index;
        }
    }
    if (checked == kNoMode) {
        // Before the radio's first mode report there is no mode to send the filter with; the
        // box goes back to the filter the radio was last told or reported.
        m_chkNarrow.setChecked(m_session.status().narrow);
        return;
    }
    m_session.setModeAndFilter(checked, m_chkNarrow.isChecked());
}

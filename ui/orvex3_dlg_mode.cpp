#include "ui/orvex3_dlg.h"

#include "radio/civ_modes.h"
#include "radio/send_ops.h"

#include <array>

// Mode buttons and the Narrow box.

std::array<QAbstractButton*, kModeCount> COrvex3Dlg::ModeButtons() {
    return {&m_rbUsb, &m_rbLsb, &m_rbAm, &m_rbFm, &m_rbWfm, &m_rbCw, &m_rbRtty};
}

// The mode button's index is not the CI-V mode code.
void COrvex3Dlg::OnMode(int modeIndex) {
    SendMode(m_link, static_cast<std::uint8_t>(ModeCodeForIndex(modeIndex)));
}

// Resends the checked mode with the filter the box now shows.
void COrvex3Dlg::OnNarrow() {
    const std::array<QAbstractButton*, kModeCount> modeButtons = ModeButtons();
    int modeCode = -1;
    for (int index = 0; index < kModeCount; ++index) {
        if (modeButtons[static_cast<std::size_t>(index)]->isChecked()) {
            modeCode = ModeCodeForIndex(index);
        }
    }
    if (modeCode < 0) {
        // Before the radio's first mode report there is no mode to send the filter with; the
        // box goes back to the filter the radio was last told or reported.
        m_chkNarrow.setChecked(m_reader.narrow);
        return;
    }
    const bool narrow = m_chkNarrow.isChecked();
    SendModeAndFilter(m_link, static_cast<std::uint8_t>(modeCode), narrow);
    m_reader.narrow = narrow;
}

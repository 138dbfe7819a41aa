// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/orvex3_dlg.h"

#include "radio/radio_session.h"
#include "ui/control_ids.h"

// The VFO button, A=B, Split and SatTrack. The window variant of the hold is in orvex3_dlg.cpp.

// The session turns to the other VFO; its icon follows from the session.
void COrvex3Dlg::OnVfoButton() {
    m_session.toggleVfo();
}

void COrvex3Dlg::OnAEqualsB() {
    const double mhz = ReadFrequency(); // refreshes m_nMode too
    m_session.equalizeVfos(mhz, m_nMode);
    ShowSimplex();
    CheckRadioButton(IDC_SIMPLEX, IDC_MINUS500, IDC_SIMPLEX);
}

// The click has already toggled the box.
void COrvex3Dlg::OnSplit() {
    if (m_chkSplit.isChecked()) {
        m_session.turnSplitOn();
        m_chkSatTrack.setEnabled(true);
        // Only the mark: the offset and VFO B stay as they are.
        CheckRadioButton(IDC_SIMPLEX, IDC_MINUS500, IDC_OTHER);
        return;
    }
    const double mhz = ReadFrequency(); // refreshes m_nMode too
    m_session.turnSplitOff(mhz, m_nMode);
    ShowSimplex();
    CheckRadioButton(IDC_SIMPLEX, IDC_MINUS500, IDC_SIMPLEX);
}

// A network client's split: the box follows; off ends tracking, whose box goes with it.
void COrvex3Dlg::ShowSplit(bool on) {
    m_chkSplit.setChecked(on);
    if (!on) {
        m_chkSatTrack.setChecked(false);
    }
    m_chkSatTrack.setEnabled(on);
}

// Tracking on captures VFO B minus VFO A from the radio's answers and ends on VFO A.
void COrvex3Dlg::OnSatTrack() {
    if (m_chkSatTrack.isChecked()) {
        m_session.satTrackOn();
    } else {
        m_session.satTrackOff();
    }
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/orvex3_dlg.h"

#include "radio/radio_session.h"
#include "ui/set_other_offset_dlg.h"

// The transmit offset buttons. The radio receives on VFO A and transmits on VFO B, which holds
// the receive frequency plus the offset while split is on.

void COrvex3Dlg::ProgramVfoBTo(double mhz, int modeIndex) {
    m_session.programVfoBTo(mhz, modeIndex);
}

void COrvex3Dlg::ShowSimplex() {
    m_chkSplit.setChecked(false);
    m_chkSatTrack.setChecked(false);
    m_chkSatTrack.setEnabled(false);
}

// Also the Simplex action of the other offset buttons. It ends tracking as well as clearing its
// box, so tuning stops moving VFO B.
void COrvex3Dlg::OnRepeaterSimplex() {
    const double mhz = ReadFrequency(); // refreshes m_nMode too
    m_session.simplex(mhz, m_nMode);
    ShowSimplex();
}

void COrvex3Dlg::SetFixedOffset(int offsetKHz) {
    m_chkSplit.setChecked(true);
    const double mhz = ReadFrequency(); // refreshes m_nMode too
    m_session.setFixedOffset(offsetKHz, mhz, m_nMode);
    m_chkSatTrack.setEnabled(true);
}

void COrvex3Dlg::OnRepeaterMinus600() {
    OnRepeaterSimplex();
    SetFixedOffset(-600);
}

void COrvex3Dlg::OnRepeaterPlus600() {
    OnRepeaterSimplex();
    SetFixedOffset(600);
}

void COrvex3Dlg::OnRepeaterMinus100() {
    OnRepeaterSimplex();
    SetFixedOffset(-100);
}

// Unlike the others it does not pass through simplex first: no simplex frames go out, and a
// checked SatTrack box stays checked.
void COrvex3Dlg::OnRepeaterMinus500() {
    SetFixedOffset(-500);
}

// "Other" stays checked after Cancel or an offset of 0, although the offset is then simplex. The
// dialog starts from the offset Simplex has just cleared.
void COrvex3Dlg::OnRepeaterOther() {
    OnRepeaterSimplex();
    CSetOtherOffset dialog(0, this);
    const int offsetKHz = dialog.exec() == QDialog::Accepted ? dialog.chosenOffsetKHz() : 0;
    m_chkSplit.setChecked(offsetKHz != 0);
    const double mhz = ReadFrequency(); // refreshes m_nMode too
    m_session.setOtherOffset(offsetKHz, mhz, m_nMode);
    m_chkSatTrack.setEnabled(true);
}

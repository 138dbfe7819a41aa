#include "ui/orvex3_dlg.h"

#include "radio/civ_commands.h"
#include "radio/radio_link.h"
#include "radio/send_ops.h"
#include "ui/set_other_offset_dlg.h"

// The transmit offset buttons. The radio receives on VFO A and transmits on VFO B, which holds
// the receive frequency plus the offset while split is on.

namespace {

void SendSplit(RadioLink& link, std::uint8_t onOrOff) {
    link.sendAfter(40, {kCmdSplit, onOrOff});
}

} // namespace

void COrvex3Dlg::ProgramVfoBAtOffset(double mhz, int modeIndex) {
    ProgramVfoB(m_link, m_reader, mhz, m_state.offsetKHz, modeIndex, *this);
    RememberVfoB(mhz + m_state.offsetKHz / 1000.0, modeIndex);
}

void COrvex3Dlg::ProgramVfoBTo(double mhz, int modeIndex) {
    ProgramVfoB(m_link, m_reader, mhz, 0, modeIndex, *this);
    RememberVfoB(mhz, modeIndex);
}

void COrvex3Dlg::RememberVfoB(double mhz, int modeIndex) {
    m_state.vfoBMHz = mhz;
    if (modeIndex >= 0) {
        m_state.vfoBModeIndex = modeIndex;
    }
}

// Also the Simplex action of the other offset buttons, A=B and clearing Split. It ends
// tracking as well as clearing its box, so tuning stops moving VFO B.
void COrvex3Dlg::OnRepeaterSimplex() {
    m_state.offsetKHz = 0;
    m_state.satTrackDeltaMHz = 0.0;
    const double mhz = ReadFrequency(); // refreshes m_nMode too
    ProgramVfoBAtOffset(mhz, m_nMode);
    m_chkSplit.setChecked(false);
    m_chkSatTrack.setChecked(false);
    SendSplit(m_link, kSplitOff);
    m_chkSatTrack.setEnabled(false);
}

void COrvex3Dlg::SetFixedOffset(int offsetKHz) {
    m_chkSplit.setChecked(true);
    m_state.offsetKHz = offsetKHz;
    SendSplit(m_link, kSplitOn);
    const double mhz = ReadFrequency(); // refreshes m_nMode too
    ProgramVfoBAtOffset(mhz, m_nMode);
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

// "Other" stays checked after Cancel or an offset of 0, although the offset is then simplex.
void COrvex3Dlg::OnRepeaterOther() {
    OnRepeaterSimplex();
    CSetOtherOffset dialog(m_state.offsetKHz, this);
    if (dialog.exec() == QDialog::Accepted) {
        m_state.offsetKHz = dialog.chosenOffsetKHz();
    }
    if (m_state.offsetKHz != 0) {
        m_chkSplit.setChecked(true);
        SendSplit(m_link, kSplitOn);
    } else {
        m_chkSplit.setChecked(false);
    }
    const double mhz = ReadFrequency(); // refreshes m_nMode too
    ProgramVfoBAtOffset(mhz, m_nMode);
    m_chkSatTrack.setEnabled(true);
}

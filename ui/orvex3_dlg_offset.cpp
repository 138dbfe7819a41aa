#include "ui/orvex3_dlg.h"

#include "platform/pause.h"
#include "radio/civ_commands.h"
#include "radio/send_ops.h"
#include "radio/shared_state.h"
#include "ui/set_other_offset_dlg.h"

// The transmit offset buttons. The radio receives on VFO A and transmits on VFO B, which holds
// the receive frequency plus the offset while split is on.

namespace {

void SendSplit(std::uint8_t onOrOff) {
    Pause(40);
    SendCivCommand({kCmdSplit, onOrOff});
}

} // namespace

// Also the Simplex action of the other offset buttons, A=B and clearing Split. It ends
// tracking as well as clearing its box, so tuning stops moving VFO B.
void COrvex3Dlg::OnRepeaterSimplex() {
    g_offsetKHz = 0;
    g_satTrackDeltaMHz = 0.0;
    const double mhz = ReadFrequency(); // refreshes m_nMode too
    ProgramVfoB(mhz, m_nMode, *this);
    m_chkSplit.setChecked(false);
    m_chkSatTrack.setChecked(false);
    SendSplit(kSplitOff);
    m_chkSatTrack.setEnabled(false);
}

void COrvex3Dlg::SetFixedOffset(int offsetKHz) {
    m_chkSplit.setChecked(true);
    g_offsetKHz = offsetKHz;
    SendSplit(kSplitOn);
    const double mhz = ReadFrequency(); // refreshes m_nMode too
    ProgramVfoB(mhz, m_nMode, *this);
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
    CSetOtherOffset dialog(this);
    dialog.exec();
    if (g_offsetKHz != 0) {
        m_chkSplit.setChecked(true);
        SendSplit(kSplitOn);
    } else {
        m_chkSplit.setChecked(false);
    }
    const double mhz = ReadFrequency(); // refreshes m_nMode too
    ProgramVfoB(mhz, m_nMode, *this);
    m_chkSatTrack.setEnabled(true);
}

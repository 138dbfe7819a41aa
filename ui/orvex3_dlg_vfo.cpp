#include "ui/orvex3_dlg.h"

#include "platform/pause.h"
#include "radio/civ_commands.h"
#include "radio/send_ops.h"
#include "radio/shared_state.h"
#include "ui/app_icons.h"
#include "ui/control_ids.h"

// The VFO button, A=B, Split and SatTrack. The window variant of the hold is in orvex3_dlg.cpp.

namespace {

// A pause always comes before the frame it paces.
void SendAfter(int pauseMs, std::initializer_list<std::uint8_t> commandAndData) {
    Pause(pauseMs);
    SendCivCommand(commandAndData);
}

} // namespace

void COrvex3Dlg::OnVfoButton() {
    const bool toB = g_vfoB == 0;
    SendAfter(20, {kCmdSelectVfo, toB ? kVfoB : kVfoA});
    Pause(30);
    RequestFreqAndMode();
    m_btnVfo.setIcon(LoadAppIcon(toB ? IDI_VFOB : IDI_VFOA));
    g_vfoB = toB ? 1 : 0;
}

void COrvex3Dlg::OnAEqualsB() {
    SendAfter(30, {kCmdSelectVfo, kVfoAEqualsB});
    OnRepeaterSimplex();
    CheckRadioButton(IDC_SIMPLEX, IDC_MINUS500, IDC_SIMPLEX);
}

// The click has already toggled the box.
void COrvex3Dlg::OnSplit() {
    if (m_chkSplit.isChecked()) {
        SendAfter(20, {kCmdSplit, kSplitOn});
        m_chkSatTrack.setEnabled(true);
        // Only the mark: the offset and VFO B stay as they are.
        CheckRadioButton(IDC_SIMPLEX, IDC_MINUS500, IDC_OTHER);
        return;
    }
    SendAfter(20, {kCmdSplit, kSplitOff});
    OnRepeaterSimplex();
    CheckRadioButton(IDC_SIMPLEX, IDC_MINUS500, IDC_SIMPLEX);
    // Tracking ends without the split-on frame that ending it alone would send.
    g_splitTurningOff = 1;
    m_chkSatTrack.setChecked(false);
    OnSatTrack();
    g_splitTurningOff = 0;
    m_chkSatTrack.setEnabled(false);
}

// Tracking on captures VFO B minus VFO A from the radio's reports; the reader stores each
// reported frequency before the window shows it, so the value is there after the request's
// pause although this handler holds the window meanwhile.
void COrvex3Dlg::OnSatTrack() {
    if (!m_chkSatTrack.isChecked()) {
        if (g_splitTurningOff == 0) {
            SendAfter(20, {kCmdSplit, kSplitOn});
        }
        g_satTrackDeltaMHz = 0.0;
        return;
    }
    const double vfoAMHz = g_radioFreqMHz;
    SendAfter(20, {kCmdSplit, kSplitOff});
    SendAfter(20, {kCmdSelectVfo, kVfoB});
    Pause(40);
    RequestFreqAndMode();
    const double vfoBMHz = g_radioFreqMHz;
    g_satTrackDeltaMHz = vfoBMHz - vfoAMHz;
    SendAfter(20, {kCmdSelectVfo, kVfoA});
    // The radio is on VFO A from here: the flag and the button say so too.
    g_vfoB = 0;
    m_btnVfo.setIcon(LoadAppIcon(IDI_VFOA));
    Pause(40);
    RequestFreqAndMode();
}

#include "ui/orvex3_dlg.h"

#include "platform/pause.h"
#include "radio/civ_commands.h"
#include "radio/radio_link.h"
#include "radio/send_ops.h"
#include "ui/app_icons.h"
#include "ui/control_ids.h"

// The VFO button, A=B, Split and SatTrack. The window variant of the hold is in orvex3_dlg.cpp.

void COrvex3Dlg::OnVfoButton() {
    const bool toB = m_reader.vfoB == 0;
    m_link.sendAfter(20, {kCmdSelectVfo, toB ? kVfoB : kVfoA});
    Pause(30);
    RequestFreqAndMode(m_link);
    m_btnVfo.setIcon(LoadAppIcon(toB ? IDI_VFOB : IDI_VFOA));
    m_reader.vfoB = toB ? 1 : 0;
}

void COrvex3Dlg::OnAEqualsB() {
    m_link.sendAfter(30, {kCmdSelectVfo, kVfoAEqualsB});
    OnRepeaterSimplex();
    CheckRadioButton(IDC_SIMPLEX, IDC_MINUS500, IDC_SIMPLEX);
}

// The click has already toggled the box.
void COrvex3Dlg::OnSplit() {
    if (m_chkSplit.isChecked()) {
        m_link.sendAfter(20, {kCmdSplit, kSplitOn});
        m_chkSatTrack.setEnabled(true);
        // Only the mark: the offset and VFO B stay as they are.
        CheckRadioButton(IDC_SIMPLEX, IDC_MINUS500, IDC_OTHER);
        return;
    }
    m_link.sendAfter(20, {kCmdSplit, kSplitOff});
    OnRepeaterSimplex();
    CheckRadioButton(IDC_SIMPLEX, IDC_MINUS500, IDC_SIMPLEX);
    // Tracking ends without the split-on frame that ending it alone would send.
    m_state.splitTurningOff = true;
    m_chkSatTrack.setChecked(false);
    OnSatTrack();
    m_state.splitTurningOff = false;
    m_chkSatTrack.setEnabled(false);
}

// Tracking on captures VFO B minus VFO A from the radio's reports; the reader stores each
// reported frequency before the window shows it, so the value is there after the request's
// pause although this handler holds the window meanwhile.
void COrvex3Dlg::OnSatTrack() {
    if (!m_chkSatTrack.isChecked()) {
        if (!m_state.splitTurningOff) {
            m_link.sendAfter(20, {kCmdSplit, kSplitOn});
        }
        m_state.satTrackDeltaMHz = 0.0;
        return;
    }
    const double vfoAMHz = m_reader.radioFreqMHz;
    m_link.sendAfter(20, {kCmdSplit, kSplitOff});
    m_link.sendAfter(20, {kCmdSelectVfo, kVfoB});
    Pause(40);
    RequestFreqAndMode(m_link);
    const double vfoBMHz = m_reader.radioFreqMHz;
    m_state.satTrackDeltaMHz = vfoBMHz - vfoAMHz;
    m_link.sendAfter(20, {kCmdSelectVfo, kVfoA});
    // The radio is on VFO A from here: the flag and the button say so too.
    m_reader.vfoB = 0;
    m_btnVfo.setIcon(LoadAppIcon(IDI_VFOA));
    Pause(40);
    RequestFreqAndMode(m_link);
}

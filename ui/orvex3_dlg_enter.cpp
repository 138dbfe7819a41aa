// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/orvex3_dlg.h"

#include "radio/freq_codec.h"
#include "radio/radio_session.h"
#include "stations/station_line.h"

// The Enter key: keyPressEvent in orvex3_dlg.cpp routes Enter here; it never ends the window.

// The radio's split follows the offset first, whatever Enter then does; the station list wins
// over the memory field when both count as active. A frequency the radio does not tune sends
// nothing at all, not even the split frame.
void COrvex3Dlg::OnOK() {
    if (EnterTargetOutOfRange()) {
        return;
    }
    m_session.sendSplitForOffset();
    if (m_state.listActive) {
        TuneSelectedStation();
    } else if (m_state.memEditActive) {
        SelectTypedMemoryChannel();
    } else {
        SendTypedFrequency();
    }
}

// Read from the widgets as they stand, without refreshing the exchanged values: the handler that
// goes on does that itself, and the memory field's check is made once.
bool COrvex3Dlg::EnterTargetOutOfRange() {
    const double top = m_session.topFrequencyMHz();
    if (m_state.listActive) {
        const int selected = m_lstStations.GetCurSel();
        return selected >= 0 &&
               RefuseOutOfRange(NormaliseFrequency(
                   ReadStationLine(m_lstStations.GetText(selected)).frequencyMHz, top));
    }
    if (m_state.memEditActive) {
        return false;
    }
    return RefuseOutOfRange(TypedFrequency());
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/orvex3_dlg.h"

#include "radio/radio_session.h"

// The Enter key: keyPressEvent in orvex3_dlg.cpp routes Enter here; it never ends the window.

// The radio's split follows the offset first, whatever Enter then does; the station list wins
// over the memory field when both count as active.
void COrvex3Dlg::OnOK() {
    m_session.sendSplitForOffset();
    if (m_state.listActive) {
        TuneSelectedStation();
    } else if (m_state.memEditActive) {
        SelectTypedMemoryChannel();
    } else {
        SendTypedFrequency();
    }
}

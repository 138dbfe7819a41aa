// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/orvex3_dlg.h"

#include "radio/radio_session.h"

// Memory channels: the memory field's focus, the memory spin and the typed channel.

namespace {

constexpr int kLastChannel = 99;

// Any step lands in 1 to 99: past 99 it goes on from 1, below 1 from 99.
int WrapChannel(int channel) {
    return ((channel - 1) % kLastChannel + kLastChannel) % kLastChannel + 1;
}

} // namespace

void COrvex3Dlg::OnMemoryEditSetFocus() {
    m_state.memEditActive = true;
}

void COrvex3Dlg::OnMemoryEditKillFocus() {
    m_state.memEditActive = false;
}

// The spin reports before it moves; it then takes the same step itself and shows the number.
void COrvex3Dlg::OnMemorySpinDelta(int delta) {
    if (!UpdateData(true)) {
        // The field holds no channel: nothing is recalled, and the field keeps what the
        // operator typed instead of showing a channel that was never sent.
        m_spinMemory.refuseStep();
        return;
    }
    const int channel = WrapChannel(m_nMemoryChannel + delta);
    m_session.recallMemory(channel);
    // The spin writes the same number after this for a step of one; a larger step must show
    // the channel that was sent too.
    m_edtMemory.setText(QString::number(channel));
    UpdateData(true);
}

void COrvex3Dlg::SelectTypedMemoryChannel() {
    if (!UpdateData(true)) {
        // A channel that fails the check is not recalled.
        return;
    }
    m_session.recallMemory(m_nMemoryChannel);
}

void COrvex3Dlg::ShowMemoryChannel(int channel) {
    if (m_edtMemory.text() != QString::number(channel)) {
        m_edtMemory.setText(QString::number(channel));
    }
    m_nMemoryChannel = channel;
}

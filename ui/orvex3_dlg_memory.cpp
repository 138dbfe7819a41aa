#include "ui/orvex3_dlg.h"

#include "platform/pause.h"
#include "radio/civ_commands.h"
#include "radio/freq_codec.h"
#include "radio/radio_link.h"
#include "radio/send_ops.h"

// Memory channels: the memory field's focus, the memory spin and the typed channel.

namespace {

constexpr int kLastChannel = 99;

// Channel 5 is 0x05, 42 is 0x42.
std::uint8_t ChannelByte(int channel) {
    return BcdFromDigits(QStringLiteral("%1").arg(channel, 2, 10, QLatin1Char('0')).toStdString());
}

// Any step lands in 1 to 99: past 99 it goes on from 1, below 1 from 99.
int WrapChannel(int channel) {
    return ((channel - 1) % kLastChannel + kLastChannel) % kLastChannel + 1;
}

// Selects the channel and copies it to the VFO.
void RecallChannel(RadioLink& link, int channel) {
    link.send({kCmdSelectMemory, ChannelByte(channel)});
    link.sendAfter(100, {kCmdMemoryToVfo});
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
    RecallChannel(m_link, channel);
    Pause(100);
    RequestFreqAndMode(m_link);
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
    RecallChannel(m_link, m_nMemoryChannel);
    Pause(100);
    RequestFreqAndMode(m_link);
}

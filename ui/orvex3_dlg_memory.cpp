#include "ui/orvex3_dlg.h"

#include "platform/pause.h"
#include "radio/civ_commands.h"
#include "radio/connection.h"
#include "radio/freq_codec.h"
#include "radio/send_ops.h"
#include "radio/shared_state.h"

#include <array>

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

template <std::size_t Length> void WriteOwnFrame(const std::array<std::uint8_t, Length>& frame) {
    if (IsComPortOpen()) {
        g_bytesWritten =
            static_cast<std::uint32_t>(g_hComm->write(frame.data(), static_cast<int>(Length)));
    }
}

// The spin's recall: frames of its own, so the shared frame buffer is left as it was.
void RecallWithOwnFrames(int channel) {
    const auto address = static_cast<std::uint8_t>(g_radioAddress & 0xFF);
    WriteOwnFrame(std::array<std::uint8_t, 7>{0xFE, 0xFE, address, 0xE0, kCmdSelectMemory,
                                              ChannelByte(channel), kEndOfFrame});
    Pause(100);
    WriteOwnFrame(
        std::array<std::uint8_t, 6>{0xFE, 0xFE, address, 0xE0, kCmdMemoryToVfo, kEndOfFrame});
}

} // namespace

void COrvex3Dlg::OnMemoryEditSetFocus() {
    g_memEditActive = 1;
}

void COrvex3Dlg::OnMemoryEditKillFocus() {
    g_memEditActive = 0;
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
    RecallWithOwnFrames(channel);
    Pause(100);
    RequestFreqAndMode();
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
    SendCivCommand({kCmdSelectMemory, ChannelByte(m_nMemoryChannel)});
    const int length = StoreCivCommand({kCmdMemoryToVfo});
    Pause(100);
    WriteCivFrame(length);
    Pause(100);
    RequestFreqAndMode();
}

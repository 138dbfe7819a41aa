#include "radio/send_ops.h"

#include "platform/pause.h"
#include "radio/civ_commands.h"
#include "radio/civ_modes.h"
#include "radio/connection.h"
#include "radio/display.h"
#include "radio/freq_codec.h"
#include "radio/shared_state.h"

#include <algorithm>

namespace {

constexpr std::size_t kFirstCommandByte = 4;

void SelectVfo(std::uint8_t vfo) {
    const int length = StoreCivCommand({kCmdSelectVfo, vfo});
    Pause(20);
    WriteCivFrame(length);
}

} // namespace

void WriteCivFrame(int length) {
    length = std::clamp(length, 0, kCivFrameSize);
    g_bytesWritten =
        IsComPortOpen() ? static_cast<std::uint32_t>(g_hComm->write(g_civFrame.data(), length)) : 0;
}

int StoreCivCommand(std::initializer_list<std::uint8_t> commandAndData) {
    // Room for the command, five data bytes and the closing byte.
    const std::size_t count = std::min<std::size_t>(commandAndData.size(), 6);
    std::copy_n(commandAndData.begin(), count, g_civFrame.begin() + kFirstCommandByte);
    g_civFrame[kFirstCommandByte + count] = kEndOfFrame;
    return static_cast<int>(kFirstCommandByte + count + 1);
}

void SendCivCommand(std::initializer_list<std::uint8_t> commandAndData) {
    WriteCivFrame(StoreCivCommand(commandAndData));
}

void SendMode(std::uint8_t modeCode) {
    SendCivCommand({kCmdSetMode, modeCode});
}

void RequestFreqAndMode() {
    SendCivCommand({kCmdReadFrequency});
    Pause(100);
    SendCivCommand({kCmdReadMode});
}

void SplitOn() {
    Pause(40);
    SendCivCommand({kCmdSplit, kSplitOn});
}

void SendFrequency(double mhz, RadioDisplay& window) {
    const EncodedFrequency encoded = EncodeFrequency(mhz);
    const auto& b = encoded.bytes;
    const bool fourBytes = FrequencyByteCount(g_civFrame[2]) == kShortFrequencyBytes;
    // Four bytes cannot carry 100 MHz or more: cut to four, 145.5 would tune the IC-735 to 45.5.
    // Such a value is not sent. Unless the field is to be left alone, the radio is asked for its
    // frequency instead, and its answer puts the field back to where the radio is.
    if (fourBytes && b[4] != 0x00) {
        const bool showAnswer = g_skipFreqDisplay == 0;
        g_skipFreqDisplay = 0;
        if (showAnswer) {
            const int length = StoreCivCommand({kCmdReadFrequency});
            Pause(20);
            WriteCivFrame(length);
        }
        return;
    }
    if (g_skipFreqDisplay == 0) {
        window.ShowFrequency(encoded.text);
    }
    g_skipFreqDisplay = 0;
    const int length = fourBytes
                           ? StoreCivCommand({kCmdSetFrequency, b[0], b[1], b[2], b[3]})
                           : StoreCivCommand({kCmdSetFrequency, b[0], b[1], b[2], b[3], b[4]});
    Pause(20);
    WriteCivFrame(length);
}

void ProgramVfoB(double mhz, int modeIndex, RadioDisplay& window) {
    const int modeCode = ModeCodeForIndex(modeIndex);
    SelectVfo(kVfoB);
    const double transmitMHz = mhz + g_offsetKHz / 1000.0;
    g_vfoB = 1;
    g_skipFreqDisplay = 1;
    SendFrequency(transmitMHz, window);
    // With no mode button selected there is no mode to program; the pauses pace only that frame.
    if (modeCode >= 0) {
        Pause(30);
        const int length = StoreCivCommand({kCmdSetMode, static_cast<std::uint8_t>(modeCode)});
        Pause(30);
        WriteCivFrame(length);
    }
    SelectVfo(kVfoA);
    g_vfoB = 0;
}

void SetVfoBFrequency(double mhz, RadioDisplay& window) {
    SelectVfo(kVfoB);
    const double transmitMHz = mhz + g_satTrackDeltaMHz;
    g_vfoB = 1;
    g_skipFreqDisplay = 1;
    SendFrequency(transmitMHz, window);
    SelectVfo(kVfoA);
    g_vfoB = 0;
}

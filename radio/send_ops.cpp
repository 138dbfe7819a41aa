// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/send_ops.h"

#include "platform/pause.h"
#include "radio/civ_commands.h"
#include "radio/display.h"
#include "radio/freq_codec.h"
#include "radio/modes.h"
#include "radio/radio_link.h"
#include "radio/radio_state.h"

void SendMode(RadioLink& link, std::uint8_t modeCode) {
    link.send({kCmdSetMode, modeCode});
}

void SendModeAndFilter(RadioLink& link, std::uint8_t modeCode, bool narrow, int pauseMs) {
    link.sendAfter(pauseMs, {kCmdSetMode, modeCode, narrow ? kFilterNarrow : kFilterNormal});
}

void RequestFreqAndMode(RadioLink& link) {
    link.send({kCmdReadFrequency});
    link.sendAfter(100, {kCmdReadMode});
}

void SplitOn(RadioLink& link) {
    link.sendAfter(40, {kCmdSplit, kSplitOn});
}

void SendFrequency(RadioLink& link, double mhz, RadioDisplay& display, bool showText, int pauseMs) {
    const EncodedFrequency encoded = EncodeFrequency(mhz, link.topFrequencyMHz());
    const auto& b = encoded.bytes;
    const bool fourBytes = link.model().frequencyBytes == kShortFrequencyBytes;
    // Four bytes cannot carry 100 MHz or more: cut to four, 145.5 would tune the IC-735 to 45.5.
    // Such a value is not sent. Unless the field is to be left alone, the radio is asked for its
    // frequency instead, and its answer puts the field back to where the radio is.
    if (fourBytes && b[4] != 0x00) {
        if (showText) {
            link.sendAfter(20, {kCmdReadFrequency});
        }
        return;
    }
    if (showText) {
        display.ShowFrequency(encoded.text);
    }
    if (fourBytes) {
        link.sendAfter(pauseMs, {kCmdSetFrequency, b[0], b[1], b[2], b[3]});
    } else {
        link.sendAfter(pauseMs, {kCmdSetFrequency, b[0], b[1], b[2], b[3], b[4]});
    }
}

void ProgramVfoB(RadioLink& link, RadioState& state, double mhz, int offsetKHz, int modeIndex,
                 RadioDisplay& display, const std::function<void()>& onVfoB) {
    const int modeCode = ModeCodeForIndex(modeIndex);
    link.sendAfter(20, {kCmdSelectVfo, kVfoB});
    const double transmitMHz = mhz + offsetKHz / 1000.0;
    state.vfoB = true;
    SendFrequency(link, transmitMHz, display, false);
    // With no mode button selected there is no mode to program; the pauses pace only that frame.
    if (modeCode >= 0) {
        Pause(30);
        link.sendAfter(30, {kCmdSetMode, static_cast<std::uint8_t>(modeCode)});
    }
    if (onVfoB)
        onVfoB();
    link.sendAfter(20, {kCmdSelectVfo, kVfoA});
    state.vfoB = false;
}

void SetVfoBFrequency(RadioLink& link, RadioState& state, double mhz, double deltaMHz,
                      RadioDisplay& display) {
    link.sendAfter(20, {kCmdSelectVfo, kVfoB});
    const double transmitMHz = mhz + deltaMHz;
    state.vfoB = true;
    SendFrequency(link, transmitMHz, display, false);
    link.sendAfter(20, {kCmdSelectVfo, kVfoA});
    state.vfoB = false;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/hold_listen.h"

#include "platform/pause.h"
#include "radio/civ_commands.h"
#include "radio/radio_link.h"
#include "radio/radio_state.h"
#include "radio/send_ops.h"

#include <cstdint>

namespace {

// The flag changes only after the first request pair, so the reader sees the new VFO's answers
// arrive before it switches the VFO button's icon.
void ListenOn(RadioLink& link, RadioState& state, std::uint8_t vfo, bool vfoB) {
    link.sendAfter(20, {kCmdSelectVfo, vfo});
    link.sendAfter(40, {kCmdReadFrequency});
    link.sendAfter(100, {kCmdReadMode});
    state.vfoB = vfoB;
    RequestFreqAndMode(link);
}

// The flag changes before any frame.
void WindowListenOn(RadioLink& link, RadioState& state, std::uint8_t vfo, bool vfoB) {
    state.vfoB = vfoB;
    link.sendAfter(20, {kCmdSelectVfo, vfo});
    Pause(40);
    RequestFreqAndMode(link);
}

} // namespace

void HoldListenPress(RadioLink& link, RadioState& state) {
    ListenOn(link, state, kVfoB, true);
}

void HoldListenRelease(RadioLink& link, RadioState& state) {
    ListenOn(link, state, kVfoA, false);
}

void WindowHoldPress(RadioLink& link, RadioState& state) {
    WindowListenOn(link, state, kVfoB, true);
}

void WindowHoldRelease(RadioLink& link, RadioState& state) {
    WindowListenOn(link, state, kVfoA, false);
}

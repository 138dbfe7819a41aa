// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class RadioLink;
struct RadioState;

// Hold-to-listen: the radio listens on VFO B while the right button is held and returns to VFO A
// when it is let go. Both variants run on the radio worker, pauses included.

// The control variant (the button held over one of the window's controls): five frames with
// 260 ms of pauses; the VFO flag changes after the first request pair.
void HoldListenPress(RadioLink& link, RadioState& state);
void HoldListenRelease(RadioLink& link, RadioState& state);

// The window variant (its background, labels, group frames): the VFO flag changes before any
// frame, and one request pair follows the VFO frame.
void WindowHoldPress(RadioLink& link, RadioState& state);
void WindowHoldRelease(RadioLink& link, RadioState& state);

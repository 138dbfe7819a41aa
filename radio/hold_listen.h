#pragma once

class RadioLink;
struct ReaderShared;

// Hold-to-listen: the radio listens on VFO B while the right button is held and returns to VFO A
// when it is let go. Both variants run on the window's thread, pauses included.

// The control variant (the button held over one of the window's controls): five frames with
// 260 ms of pauses; the VFO flag changes after the first request pair.
void HoldListenPress(RadioLink& link, ReaderShared& shared);
void HoldListenRelease(RadioLink& link, ReaderShared& shared);

// The window variant (its background, labels, group frames): the VFO flag changes before any
// frame, and one request pair follows the VFO frame.
void WindowHoldPress(RadioLink& link, ReaderShared& shared);
void WindowHoldRelease(RadioLink& link, ReaderShared& shared);

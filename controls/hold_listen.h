#pragma once

// The control variant of hold-to-listen, run when the right button goes down or up over one of
// the main window's controls: the radio listens on VFO B while the button is held and returns
// to VFO A when it is let go. Each sends five frames with 260 ms of pauses on the window thread.
void HoldListenPress();
void HoldListenRelease();

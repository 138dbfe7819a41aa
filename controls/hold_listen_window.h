// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A window that carries out hold-to-listen for itself and its controls. The right button going
// down or up over its background, its labels or its group frames (or let go outside it) runs the
// window's own variant; over one of its hold controls the control tells it that a hold began or
// ended, and the window runs the control variant.
class HoldListenWindow {
  public:
    virtual ~HoldListenWindow() = default;
    virtual void OnRButtonDown() = 0;
    virtual void OnRButtonUp() = 0;
    virtual void OnControlHoldBegan() = 0;
    virtual void OnControlHoldEnded() = 0;
};

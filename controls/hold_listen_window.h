#pragma once

// A window that runs its own, shorter hold-to-listen when the right button goes down or up over
// its background, its labels or its group frames (and when the button is let go outside it).
class HoldListenWindow {
  public:
    virtual ~HoldListenWindow() = default;
    virtual void OnRButtonDown() = 0;
    virtual void OnRButtonUp() = 0;
};

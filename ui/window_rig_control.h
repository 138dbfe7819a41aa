#pragma once

#include "server/rig_control.h"

class COrvex3Dlg;

// The network server's way to the radio: each request is carried out by the main window's own
// operations, so the window shows what a client changes, and each answer is what the window
// holds from the radio's last reports. Used on the window's thread only.
class WindowRigControl : public RigControl {
  public:
    explicit WindowRigControl(COrvex3Dlg& window) : m_window(window) {}

    RigStatus status() const override;
    RigLimits limits() const override;

    // As a typed frequency: the frequency, then VFO B when a transmit offset is set; then the
    // radio is asked for it, so that the next answer is the radio's own.
    void setFrequency(std::int64_t hz) override;
    // The mode button and the Narrow box are set and sent together, as a station tune does.
    void setMode(RigModeSetting mode) override;
    // The VFO button, when the other VFO is asked for.
    void selectVfo(RigVfo vfo) override;
    // The Split box, when it is to change.
    void setSplit(bool on) override;
    // VFO B programmed to the frequency, in the mode it was last given.
    void setSplitFrequency(std::int64_t hz) override;
    // VFO B programmed in the mode, at the frequency it was last given.
    void setSplitMode(RigModeSetting mode) override;
    // As a channel typed into the memory field and recalled with Enter.
    void recallMemory(int channel) override;

  private:
    int checkedModeIndex() const;

    COrvex3Dlg& m_window;
};

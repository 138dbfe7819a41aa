#pragma once

#include "server/rig_control.h"

class COrvex3Dlg;

// The network server's way to the radio: each request is carried out by the main window's own
// operations, so the window shows what a client changes, and each answer is what the window
// holds from the radio's last reports. Used on the window's thread only. A set is done when its
// handler returns; with no radio it sends nothing and is done at once.
class WindowRigControl : public RigControl {
  public:
    explicit WindowRigControl(COrvex3Dlg& window) : m_window(window) {}

    RigStatus status() const override;
    RigLimits limits() const override;

    // As a typed frequency: the frequency, then VFO B when a transmit offset is set; then the
    // radio is asked for it, so that the next answer is the radio's own.
    void setFrequency(std::int64_t hz, RigDone done) override;
    // The mode button and the Narrow box are set and sent together, as a station tune does.
    void setMode(RigModeSetting mode, RigDone done) override;
    // The VFO button, when the other VFO is asked for.
    void selectVfo(RigVfo vfo, RigDone done) override;
    // The split frame alone, when the Split box is to change; switching off leaves VFO B and
    // the offset as they are, and ends tracking.
    void setSplit(bool on, RigDone done) override;
    // VFO B programmed to the frequency, in the mode it was last given.
    void setSplitFrequency(std::int64_t hz, RigDone done) override;
    // VFO B programmed in the mode, at the frequency it was last given.
    void setSplitMode(RigModeSetting mode, RigDone done) override;
    // As a channel typed into the memory field and recalled with Enter.
    void recallMemory(int channel, RigDone done) override;

  private:
    int checkedModeIndex() const;
    bool radioOn() const;
    // Runs the set when the radio is there, and says so.
    void run(const RigDone& done, const std::function<void()>& set);

    COrvex3Dlg& m_window;
    // What VFO A last showed, for the time the radio is on VFO B.
    mutable RigVfoState m_lastVfoA;
};

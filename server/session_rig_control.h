// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "server/rig_control.h"

class RadioSession;

// The network server's way to the radio: each request is one of the radio session's
// operations, the same a control of the window hands it, so the window shows what a client
// changes; each answer is read from the radio state the session last published, without
// waiting for the radio.
class SessionRigControl : public RigControl {
  public:
    explicit SessionRigControl(RadioSession& session) : m_session(session) {}

    RigStatus status() const override;
    RigLimits limits() const override;

    // As a typed frequency: the frequency, then VFO B when a transmit offset is set; then the
    // radio is asked for it, so that the next answer is the radio's own.
    void setFrequency(std::int64_t hz) override;
    // Mode and filter together, as the Narrow box sends them.
    void setMode(RigModeSetting mode) override;
    // The VFO button's frames, when the other VFO is asked for.
    void selectVfo(RigVfo vfo) override;
    // Only the split frame.
    void setSplit(bool on) override;
    // VFO B programmed to the frequency, in the mode it was last given.
    void setSplitFrequency(std::int64_t hz) override;
    // VFO B programmed in the mode, at the frequency it was last given.
    void setSplitMode(RigModeSetting mode) override;
    // As a channel typed into the memory field and recalled with Enter.
    void recallMemory(int channel) override;

  private:
    RadioSession& m_session;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "radio/set_ledger.h"
#include "server/rig_control.h"

#include <functional>

class RadioSession;

// The network server's way to the radio: each request is one of the radio session's operations,
// the same a control of the window hands it, so the window shows what a client changes; each
// answer is read from the radio state the session last published, without waiting for the radio.
// A set is done once the worker has sent its frames; with no radio it sends nothing and is done
// at once.
class SessionRigControl : public RigControl {
  public:
    explicit SessionRigControl(RadioSession& session) : m_session(session) {}

    RigStatus status() const override;
    RigLimits limits() const override;
    // Looks again every few milliseconds, within the bound of the line's speed.
    void awaitRadio(std::function<void()> ready) override;
    void readVfoB(std::function<void()> ready) override;

    // As a typed frequency: the frequency, then VFO B when a transmit offset is set; then the
    // radio is asked for it, so that the next answer is the radio's own.
    void setFrequency(std::int64_t hz, RigDone done) override;
    // Mode and filter together, as the Narrow box sends them.
    void setMode(RigModeSetting mode, RigDone done) override;
    // The VFO button's frames, when the other VFO is asked for.
    void selectVfo(RigVfo vfo, RigDone done) override;
    // The split frame alone, when split is to change; off ends tracking and leaves VFO B and the
    // offset as they are.
    void setSplit(bool on, RigDone done) override;
    // VFO B programmed to the frequency, in the mode it was last given.
    void setSplitFrequency(std::int64_t hz, RigDone done) override;
    // VFO B programmed in the mode, at the frequency it was last given.
    void setSplitMode(RigModeSetting mode, RigDone done) override;
    // As a channel typed into the memory field and recalled with Enter.
    void recallMemory(int channel, RigDone done) override;
    // Not wired to the radio yet: refused, and limits() says the radio has no PTT.
    void setPtt(bool on, RigDone done) override;
    // Morse through the session's sender; a message answers once its first frame is
    // acknowledged, Refused when the radio refused it.
    void sendMorse(std::string text, RigDone done) override;
    // Sent whatever the radio's state, as transmit off is.
    void stopMorse(RigDone done) override;
    void waitMorse(RigDone done) override;
    void setKeyerSpeed(int wpm, RigDone done) override;

    // Through the session's controls: answered as the radio answered.
    void setControl(Control control, int value, RigDone done) override;
    void refreshControl(Control control, RigDone done) override;
    // A=B as the button sends it, the radio's own swap (07 B0) and the VFO button.
    void vfoOperation(VfoOperation operation, RigDone done) override;

  private:
    // Hands the set to the session when the radio is there; done hears how it went.
    void run(const RigDone& done, const std::function<void(std::function<void(SetResult)>)>& set);

    RadioSession& m_session;
};

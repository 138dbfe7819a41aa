// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "server/rig_control.h"

#include <QStringList>

// A radio for the server's tests: every action is written down as a line ("setFrequency
// 7074000") and changes the state the way the radio would report it.
class FakeRig : public RigControl {
  public:
    RigStatus state;
    RigLimits range;
    QStringList actions;

    RigStatus status() const override { return state; }
    RigLimits limits() const override { return range; }

    void setFrequency(std::int64_t hz) override {
        actions << QStringLiteral("setFrequency %1").arg(hz);
        state.frequencyHz = hz;
    }
    void setMode(RigModeSetting mode) override {
        actions
            << QStringLiteral("setMode %1%2").arg(int(mode.mode)).arg(mode.narrow ? " narrow" : "");
        state.mode = mode;
    }
    void selectVfo(RigVfo vfo) override {
        actions << QStringLiteral("selectVfo %1").arg(vfo == RigVfo::A ? "A" : "B");
        state.vfo = vfo;
    }
    void setSplit(bool on) override {
        actions << QStringLiteral("setSplit %1").arg(on ? "on" : "off");
        state.split = on;
    }
    void setSplitFrequency(std::int64_t hz) override {
        actions << QStringLiteral("setSplitFrequency %1").arg(hz);
        state.splitFrequencyHz = hz;
    }
    void setSplitMode(RigModeSetting mode) override {
        actions << QStringLiteral("setSplitMode %1%2")
                       .arg(int(mode.mode))
                       .arg(mode.narrow ? " narrow" : "");
        state.splitMode = mode;
    }
    void recallMemory(int channel) override {
        actions << QStringLiteral("recallMemory %1").arg(channel);
        state.memoryChannel = channel;
    }
};

// A radio that has reported 14.074 MHz USB on VFO A, VFO B set to 14.076 MHz USB, channel 1.
inline FakeRig ReportingRig() {
    FakeRig rig;
    rig.state.frequencyHz = 14'074'000;
    rig.state.mode = RigModeSetting{RigMode::Usb, false};
    rig.state.splitFrequencyHz = 14'076'000;
    rig.state.splitMode = RigModeSetting{RigMode::Usb, false};
    rig.state.memoryChannel = 1;
    rig.state.radioOn = true;
    return rig;
}

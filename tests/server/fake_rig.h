// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "radio/modes.h"
#include "server/rig_control.h"

#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

// A radio for the server's tests: every set is written down as a line ("setFrequency 7074000")
// and changes the state the way the radio would report it. Without a radio (radioOn false) a
// set does nothing and is done with NoRadio. A set is done at once, or, while holdDone is set,
// when the test calls finishHeld(); either way with setResult.
class FakeRig : public RigControl {
  public:
    RigStatus state;
    RigLimits range;
    QStringList actions;
    bool holdDone = false;
    std::vector<std::function<void()>> held;
    // How the sets that reach it are done (held ones: as finishHeld() finds it).
    RigResult setResult = RigResult::Ok;

    RigStatus status() const override { return state; }
    RigLimits limits() const override { return range; }

    void setFrequency(std::int64_t hz, RigDone done) override {
        run(std::move(done), QStringLiteral("setFrequency %1").arg(hz),
            [this, hz] { state.of(state.vfo).frequencyHz = hz; });
    }
    void setMode(RigModeSetting mode, RigDone done) override {
        run(std::move(done), QStringLiteral("setMode %1").arg(Mode(mode)),
            [this, mode] { state.of(state.vfo).mode = mode; });
    }
    void selectVfo(RigVfo vfo, RigDone done) override {
        run(std::move(done), QStringLiteral("selectVfo %1").arg(vfo == RigVfo::A ? "A" : "B"),
            [this, vfo] { state.vfo = vfo; });
    }
    void setSplit(bool on, RigDone done) override {
        run(std::move(done), QStringLiteral("setSplit %1").arg(on ? "on" : "off"),
            [this, on] { state.split = on; });
    }
    void setSplitFrequency(std::int64_t hz, RigDone done) override {
        run(std::move(done), QStringLiteral("setSplitFrequency %1").arg(hz),
            [this, hz] { state.vfoB.frequencyHz = hz; });
    }
    void setSplitMode(RigModeSetting mode, RigDone done) override {
        run(std::move(done), QStringLiteral("setSplitMode %1").arg(Mode(mode)),
            [this, mode] { state.vfoB.mode = mode; });
    }
    void recallMemory(int channel, RigDone done) override {
        run(std::move(done), QStringLiteral("recallMemory %1").arg(channel),
            [this, channel] { state.memoryChannel = channel; });
    }
    // The server unkeys with no done to call.
    void setPtt(bool on, RigDone done) override {
        run(std::move(done), QStringLiteral("setPtt %1").arg(on ? "on" : "off"),
            [this, on] { state.transmitting = on; });
    }

    void sendMorse(std::string text, RigDone done) override {
        run(std::move(done), QStringLiteral("sendMorse %1").arg(QString::fromStdString(text)),
            [] {});
    }
    void stopMorse(RigDone done) override {
        run(std::move(done), QStringLiteral("stopMorse"), [] {});
    }
    void waitMorse(RigDone done) override {
        run(std::move(done), QStringLiteral("waitMorse"), [] {});
    }
    void setKeyerSpeed(int wpm, RigDone done) override {
        run(std::move(done), QStringLiteral("setKeyerSpeed %1").arg(wpm),
            [this, wpm] { state.keyerWpm = wpm; });
    }

    // Ends the held sets, oldest first.
    void finishHeld() {
        auto now = std::exchange(held, {});
        for (auto& finish : now)
            finish();
    }

  private:
    static QString Mode(RigModeSetting mode) {
        return QString::number(mode.modeIndex) + (mode.narrow ? " narrow" : "") +
               (mode.data ? " data" : "");
    }
    void run(RigDone done, const QString& action, const std::function<void()>& change) {
        if (!done)
            done = [](RigResult) {};
        if (!state.radioOn) {
            done(RigResult::NoRadio);
            return;
        }
        actions << action;
        change();
        if (holdDone)
            held.push_back([this, done = std::move(done)] { done(setResult); });
        else
            done(setResult);
    }
};

// A radio that has reported 14.074 MHz USB on VFO A, VFO B set to 14.076 MHz USB, channel 1.
inline FakeRig ReportingRig() {
    FakeRig rig;
    rig.state.vfoA = {14'074'000, RigModeSetting{ModeIndexForRigctlName("USB"), false}};
    rig.state.vfoB = {14'076'000, RigModeSetting{ModeIndexForRigctlName("USB"), false}};
    rig.state.memoryChannel = 1;
    rig.state.radioOn = true;
    return rig;
}

// A radio with PTT, data mode and every meter, rated 100 W, as an IC-7300 is; its meters read
// S9+10 dB, 50 % power, SWR 1.5 and ALC 60 (half its zone).
inline FakeRig TransmittingRig() {
    FakeRig rig = ReportingRig();
    rig.range.ptt = true;
    rig.range.dataMode = true;
    rig.range.signalMeter = rig.range.powerMeter = rig.range.swrMeter = rig.range.alcMeter = true;
    rig.range.ratedWatts = 100.0;
    rig.state.meters = {140, 143, 48, 60};
    return rig;
}

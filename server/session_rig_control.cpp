// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/session_rig_control.h"
#include "radio/modes.h"

#include "radio/radio_link.h"
#include "radio/radio_models.h"
#include "radio/radio_session.h"

#include <cmath>

namespace {

std::int64_t Hz(double mhz) {
    return std::llround(mhz * 1e6);
}

double Mhz(std::int64_t hz) {
    return static_cast<double>(hz) / 1e6;
}

std::optional<RigModeSetting> ModeSetting(int modeIndex, bool narrow, bool data = false) {
    if (modeIndex == kNoMode)
        return std::nullopt;
    return RigModeSetting{modeIndex, narrow, data};
}

} // namespace

void SessionRigControl::run(const RigDone& done,
                            const std::function<void(std::function<void()>)>& set) {
    if (!m_session.radioAnswering()) {
        done(RigResult::NoRadio);
        return;
    }
    set([done] { done(RigResult::Ok); });
}

RigStatus SessionRigControl::status() const {
    const RadioState radio = m_session.status();
    RigStatus status;
    status.vfo = radio.vfoB ? RigVfo::B : RigVfo::A;
    // The VFO the radio is on holds what it last reported; the other what it last reported on
    // it (VFO A) or what it was programmed with (VFO B).
    const RigVfoState reported{Hz(radio.radioFreqMHz),
                               ModeSetting(radio.modeIndex, radio.narrow, radio.dataMode)};
    if (radio.vfoB) {
        status.vfoB = reported;
        status.vfoA = {Hz(radio.vfoAMHz), ModeSetting(radio.vfoAModeIndex, radio.vfoANarrow)};
    } else {
        status.vfoA = reported;
        status.vfoB = {Hz(radio.vfoBMHz), ModeSetting(radio.vfoBModeIndex, false)};
    }
    status.split = radio.split;
    status.memoryChannel = radio.memoryChannel;
    status.radioOn = m_session.radioAnswering();
    status.transmitting = radio.transmitting;
    status.meters = {radio.signalMeter, radio.powerMeter, radio.swrMeter, radio.alcMeter};
    return status;
}

RigLimits SessionRigControl::limits() const {
    RigLimits limits;
    limits.ranges.clear();
    for (const FrequencyBand& band : m_session.link().model().bands)
        limits.ranges.push_back({Hz(band.lowMHz), Hz(band.highMHz)});
    // The model table holds no transmit limits: the bands received stand for them.
    limits.txRanges = limits.ranges;
    const RadioCapabilities& caps = m_session.capabilities();
    limits.ptt = caps.pttSet;
    limits.dataMode = caps.hasDataMode();
    limits.signalMeter = caps.signalMeter;
    limits.powerMeter = caps.powerMeter;
    limits.swrMeter = caps.swrMeter;
    limits.alcMeter = caps.alcMeter;
    limits.ratedWatts = caps.ratedWatts;
    return limits;
}

void SessionRigControl::setFrequency(std::int64_t hz, RigDone done) {
    run(done, [this, hz](auto sent) { m_session.setFrequency(Mhz(hz), sent); });
}

void SessionRigControl::setMode(RigModeSetting mode, RigDone done) {
    run(done, [this, mode](auto sent) {
        m_session.setModeFromClient(mode.modeIndex, mode.narrow, mode.data, sent);
    });
}

void SessionRigControl::selectVfo(RigVfo vfo, RigDone done) {
    run(done, [this, vfo](auto sent) { m_session.selectVfo(vfo == RigVfo::B, sent); });
}

void SessionRigControl::setSplit(bool on, RigDone done) {
    run(done, [this, on, done](auto sent) {
        if (m_session.status().split == on) {
            done(RigResult::Ok);
            return;
        }
        m_session.setSplit(on, sent);
    });
}

void SessionRigControl::setSplitFrequency(std::int64_t hz, RigDone done) {
    run(done, [this, hz](auto sent) { m_session.setVfoBFrequency(Mhz(hz), sent); });
}

void SessionRigControl::setSplitMode(RigModeSetting mode, RigDone done) {
    run(done, [this, mode](auto sent) { m_session.setVfoBMode(mode.modeIndex, sent); });
}

void SessionRigControl::recallMemory(int channel, RigDone done) {
    run(done, [this, channel](auto sent) { m_session.recallMemoryFromClient(channel, sent); });
}

void SessionRigControl::setPtt(bool on, RigDone done) {
    if (!m_session.capabilities().pttSet) {
        if (done)
            done(RigResult::Refused);
        return;
    }
    // Transmit off is sent whatever the radio's state: never leave a transmitter keyed.
    if (!on && !m_session.radioAnswering()) {
        m_session.setTransmit(false);
        if (done)
            done(RigResult::NoRadio);
        return;
    }
    run(done ? done : RigDone([](RigResult) {}),
        [this, on](auto sent) { m_session.setTransmit(on, sent); });
}

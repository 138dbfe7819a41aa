// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/session_rig_control.h"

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

std::optional<RigModeSetting> ModeSetting(int modeIndex, bool narrow) {
    if (modeIndex == kNoMode)
        return std::nullopt;
    return RigModeSetting{static_cast<RigMode>(modeIndex), narrow};
}

} // namespace

RigStatus SessionRigControl::status() const {
    const RadioState radio = m_session.status();
    RigStatus status;
    status.frequencyHz = Hz(radio.radioFreqMHz);
    status.mode = ModeSetting(radio.modeIndex, radio.narrow);
    status.vfo = radio.vfoB ? RigVfo::B : RigVfo::A;
    status.split = radio.split;
    if (radio.vfoB) {
        // The radio reports the VFO it is on.
        status.splitFrequencyHz = status.frequencyHz;
        status.splitMode = status.mode;
    } else {
        status.splitFrequencyHz = Hz(radio.vfoBMHz);
        status.splitMode = ModeSetting(radio.vfoBModeIndex, false);
    }
    status.memoryChannel = radio.memoryChannel;
    status.radioOn = m_session.radioAnswering();
    return status;
}

RigLimits SessionRigControl::limits() const {
    RigLimits limits;
    limits.ranges.clear();
    for (const FrequencyBand& band : m_session.link().model().bands)
        limits.ranges.push_back({Hz(band.lowMHz), Hz(band.highMHz)});
    return limits;
}

void SessionRigControl::setFrequency(std::int64_t hz) {
    m_session.setFrequency(Mhz(hz), {});
}

void SessionRigControl::setMode(RigModeSetting mode) {
    m_session.setModeFromClient(static_cast<int>(mode.mode), mode.narrow, {});
}

void SessionRigControl::selectVfo(RigVfo vfo) {
    m_session.selectVfo(vfo == RigVfo::B, {});
}

void SessionRigControl::setSplit(bool on) {
    m_session.setSplit(on, {});
}

void SessionRigControl::setSplitFrequency(std::int64_t hz) {
    m_session.setVfoBFrequency(Mhz(hz), {});
}

void SessionRigControl::setSplitMode(RigModeSetting mode) {
    m_session.setVfoBMode(static_cast<int>(mode.mode), {});
}

void SessionRigControl::recallMemory(int channel) {
    m_session.recallMemoryFromClient(channel, {});
}

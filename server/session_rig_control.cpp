// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/session_rig_control.h"
#include "radio/modes.h"

#include "radio/radio_link.h"
#include "radio/radio_models.h"
#include "radio/radio_session.h"

#include <QTimer>

#include <chrono>
#include <cmath>

namespace {

std::int64_t Hz(double mhz) {
    return std::llround(mhz * 1e6);
}

double Mhz(std::int64_t hz) {
    return static_cast<double>(hz) / 1e6;
}

// A data form only for a mode that has one.
std::optional<RigModeSetting> ModeSetting(int modeIndex, bool narrow, bool data) {
    const ModeRow* row = ModeAt(modeIndex);
    if (row == nullptr)
        return std::nullopt;
    return RigModeSetting{modeIndex, narrow, data && row->dataForm};
}

} // namespace

namespace {

RigResult RigResultOf(SetResult result) {
    switch (result) {
    case SetResult::Done:
        return RigResult::Ok;
    case SetResult::Refused:
        return RigResult::Refused;
    case SetResult::NoAnswer:
        return RigResult::NoAnswer;
    case SetResult::NoRadio:
        break;
    }
    return RigResult::NoRadio;
}

constexpr std::chrono::milliseconds kLookAgain{5};

// Whether the radio has been heard since the port opened, or the wait is over.
void LookForRadio(const RadioSession& session, std::function<void()> ready,
                  std::chrono::steady_clock::time_point deadline) {
    const bool heard = session.status().radioFreqMHz > 0.0 || !session.radioAnswering();
    if (heard || std::chrono::steady_clock::now() >= deadline) {
        ready();
        return;
    }
    QTimer::singleShot(kLookAgain, &session, [&session, ready = std::move(ready), deadline] {
        LookForRadio(session, ready, deadline);
    });
}

} // namespace

void SessionRigControl::awaitRadio(std::function<void()> ready) {
    LookForRadio(m_session, std::move(ready),
                 std::chrono::steady_clock::now() + m_session.answerBound());
}

void SessionRigControl::readVfoB(std::function<void()> ready) {
    if (!m_session.radioAnswering()) {
        ready();
        return;
    }
    m_session.readVfoB([ready = std::move(ready)](SetResult) { ready(); });
}

void SessionRigControl::run(const RigDone& done,
                            const std::function<void(RadioSession::Done)>& set) {
    if (!m_session.radioAnswering()) {
        done(m_session.link().radioSilent() ? RigResult::NoAnswer : RigResult::NoRadio);
        return;
    }
    set([done](SetResult result) { done(RigResultOf(result)); });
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
        status.vfoA = {Hz(radio.vfoAMHz),
                       ModeSetting(radio.vfoAModeIndex, radio.vfoANarrow, radio.vfoADataMode)};
    } else {
        status.vfoA = reported;
        status.vfoB = {Hz(radio.vfoBMHz),
                       ModeSetting(radio.vfoBModeIndex, radio.vfoBNarrow, radio.vfoBDataMode)};
    }
    status.split = radio.split;
    status.memoryChannel = radio.memoryChannel;
    status.radioOn = m_session.radioAnswering();
    const RadioLink& link = m_session.link();
    if (!link.isOpen() || !link.lineDown().empty())
        status.reach = RigReach::Unplugged;
    else if (link.radioSilent())
        status.reach = RigReach::Silent;
    else if (radio.radioFreqMHz <= 0.0)
        status.reach = RigReach::NotYet;
    status.transmitting = radio.transmitting;
    status.meters = {radio.signalMeter, radio.powerMeter, radio.swrMeter, radio.alcMeter};
    status.controls = radio.controls;
    status.controlRefused = radio.controlRefused;
    status.keyerWpm = radio.keyerWpm;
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
    limits.readsEitherVfo = ReadsEitherVfo(m_session.link().address());
    limits.signalMeter = caps.signalMeter;
    limits.powerMeter = caps.powerMeter;
    limits.swrMeter = caps.swrMeter;
    limits.alcMeter = caps.alcMeter;
    limits.ratedWatts = caps.ratedWatts;
    limits.controls = caps.controls();
    limits.cw = caps.cw;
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
    run(done, [this, mode](auto sent) { m_session.setVfoBMode(mode.modeIndex, mode.data, sent); });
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

namespace {

RigResult ResultOf(RadioSession::ControlAnswer answer) {
    switch (answer) {
    case RadioSession::ControlAnswer::Answered:
        return RigResult::Ok;
    case RadioSession::ControlAnswer::Unavailable:
        return RigResult::Unavailable;
    case RadioSession::ControlAnswer::Unanswered:
        break;
    }
    return RigResult::NoAnswer;
}

RigResult RigResultOf(CwResult result) {
    switch (result) {
    case CwResult::Sent:
    case CwResult::Stopped:
        return RigResult::Ok;
    case CwResult::Refused:
        return RigResult::Refused;
    case CwResult::NoAnswer:
        return RigResult::NoAnswer;
    case CwResult::NoRadio:
        break;
    }
    return RigResult::NoRadio;
}

} // namespace

void SessionRigControl::setControl(Control control, int value, RigDone done) {
    if (!m_session.radioAnswering()) {
        done(RigResult::NoRadio);
        return;
    }
    m_session.setControl(control, value,
                         [done](RadioSession::ControlAnswer answer) { done(ResultOf(answer)); });
}

void SessionRigControl::refreshControl(Control control, RigDone done) {
    // No radio to ask: the answer is what was heard last.
    if (!m_session.radioAnswering()) {
        done(RigResult::Ok);
        return;
    }
    m_session.refreshControl(
        control, [done](RadioSession::ControlAnswer answer) { done(ResultOf(answer)); });
}

void SessionRigControl::vfoOperation(VfoOperation operation, RigDone done) {
    switch (operation) {
    case VfoOperation::Copy:
        run(done, [this](auto sent) { m_session.equalizeVfosFromClient(sent); });
        return;
    case VfoOperation::Toggle:
        run(done, [this](auto sent) { m_session.selectVfo(!m_session.status().vfoB, sent); });
        return;
    case VfoOperation::Exchange:
        if (!m_session.capabilities().controls().exchange) {
            done(RigResult::Unavailable);
            return;
        }
        run(done, [this](auto sent) { m_session.exchangeVfos(sent); });
        return;
    }
}

void SessionRigControl::sendMorse(std::string text, RigDone done) {
    run(done, [this, &text, done](auto) {
        m_session.sendMorse(std::move(text),
                            [done](CwResult result) { done(RigResultOf(result)); });
    });
}

void SessionRigControl::stopMorse(RigDone done) {
    m_session.stopMorse();
    done(RigResult::Ok);
}

void SessionRigControl::waitMorse(RigDone done) {
    m_session.whenMorseKeyed([done](CwResult result) { done(RigResultOf(result)); });
}

void SessionRigControl::setKeyerSpeed(int wpm, RigDone done) {
    run(done, [this, wpm](auto sent) { m_session.setKeyerSpeed(wpm, sent); });
}

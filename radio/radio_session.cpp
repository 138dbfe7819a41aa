// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/radio_session.h"

#include "radio/connection.h"
#include "radio/freq_codec.h"
#include "radio/memory_layouts.h"
#include "radio/radio_link.h"
#include "radio/scope_commands.h"
#include "radio/scope_layouts.h"
#include "radio/send_ops.h"

#include <QMetaObject>

#include <memory>
#include <utility>

RadioSession::RadioSession(RadioLink& link, QObject* parent)
    : QObject(parent), m_link(link), m_worker(link, *this) {}

RadioSession::~RadioSession() {
    m_worker.stop();
}

double RadioSession::topFrequencyMHz() const {
    return m_link.topFrequencyMHz();
}

std::string RadioSession::linkSummary() const {
    return ConnectionSummary(m_link);
}

bool RadioSession::radioAnswering() const {
    return m_link.isOpen() && m_link.problem().empty() && m_link.lineDown().empty() &&
           !m_link.radioSilent();
}

void RadioSession::start() {
    m_worker.start();
    run(OpenRadio);
}

void RadioSession::stop() {
    m_worker.stop();
}

void RadioSession::restart() {
    m_worker.start();
    run([](RadioWorker& radio) { RequestFreqAndMode(radio.link()); });
}

bool RadioSession::settle(std::chrono::milliseconds timeout) {
    const bool idle = m_worker.waitIdle(timeout);
    deliverNews();
    return idle;
}

void RadioSession::editState(std::function<void(RadioState&)> edit) {
    run([edit = std::move(edit)](RadioWorker& radio) { edit(radio.state()); });
}

void RadioSession::run(std::function<void(RadioWorker&)> operation, Done done) {
    if (!done) {
        m_worker.post([this, operation = std::move(operation)] { operation(m_worker); });
    } else {
        m_worker.post([this, operation = std::move(operation)] { operation(m_worker); },
                      [this, done = std::move(done)](SetResult result) {
                          toSessionThread([done, result] { done(result); });
                      });
    }
    if (m_waitForOperations)
        settle();
}

// The signals keep the order the worker told them in, and settle() can deliver them all.
void RadioSession::toSessionThread(std::function<void()> call) {
    bool post = false;
    {
        const std::lock_guard lock(m_newsMutex);
        m_news.push_back(std::move(call));
        post = !std::exchange(m_deliveryPosted, true);
    }
    if (post)
        QMetaObject::invokeMethod(this, &RadioSession::deliverNews, Qt::QueuedConnection);
}

void RadioSession::deliverNews() {
    std::vector<std::function<void()>> news;
    {
        const std::lock_guard lock(m_newsMutex);
        news.swap(m_news);
        m_deliveryPosted = false;
    }
    for (const auto& call : news)
        call();
}

void RadioSession::ShowFrequency(const std::string& text) {
    const QString shown = QString::fromStdString(FrequencyDisplayText(text));
    toSessionThread([this, shown] { emit frequencyShown(shown); });
}

void RadioSession::ShowVfo(bool vfoB) {
    toSessionThread([this, vfoB] { emit vfoShown(vfoB); });
}

void RadioSession::ShowMode(int modeIndex) {
    toSessionThread([this, modeIndex] { emit modeShown(modeIndex); });
}

void RadioSession::ShowNarrow(bool narrow) {
    toSessionThread([this, narrow] { emit narrowShown(narrow); });
}

void RadioSession::ShowTrackingReach(std::optional<double> unreachedMHz) {
    toSessionThread([this, unreachedMHz] {
        emit trackingReach(!unreachedMHz.has_value(), unreachedMHz.value_or(0.0));
    });
}

void RadioSession::ShowStateChanged() {
    {
        const std::lock_guard lock(m_newsMutex);
        if (std::exchange(m_statusNewsQueued, true))
            return;
    }
    toSessionThread([this] {
        {
            const std::lock_guard lock(m_newsMutex);
            m_statusNewsQueued = false;
        }
        emit statusChanged();
    });
}

void RadioSession::ShowSweep(const ScopeSweep& sweep) {
    toSessionThread([this, sweep] { emit sweepShown(sweep); });
}

void RadioSession::ShowLinkState() {
    toSessionThread([this] { emit linkChanged(); });
}

void RadioSession::tuneTo(double mhz, int modeIndex) {
    run([mhz, modeIndex](RadioWorker& radio) { TuneTo(radio, mhz, modeIndex); });
}

void RadioSession::tuneStep(double mhz, int modeIndex, bool satTrackBox) {
    run([=](RadioWorker& radio) { TuneStep(radio, mhz, modeIndex, satTrackBox); });
}

void RadioSession::sendTypedFrequency(double mhz, int modeIndex) {
    run([mhz, modeIndex](RadioWorker& radio) { SendTyped(radio, mhz, modeIndex); });
}

void RadioSession::setMode(int modeIndex) {
    run([modeIndex](RadioWorker& radio) { SetMode(radio, modeIndex); });
}

void RadioSession::setModeAndFilter(int modeIndex, bool narrow) {
    run([modeIndex, narrow](RadioWorker& radio) { SetModeAndFilter(radio, modeIndex, narrow); });
}

void RadioSession::toggleVfo() {
    run(ToggleVfo);
}

void RadioSession::equalizeVfos(double mhz, int modeIndex) {
    run([mhz, modeIndex](RadioWorker& radio) { EqualizeVfos(radio, mhz, modeIndex); });
}

void RadioSession::simplex(double mhz, int modeIndex) {
    run([mhz, modeIndex](RadioWorker& radio) { Simplex(radio, mhz, modeIndex); });
}

void RadioSession::setFixedOffset(int offsetKHz, double mhz, int modeIndex) {
    run([=](RadioWorker& radio) { SetFixedOffset(radio, offsetKHz, mhz, modeIndex); });
}

void RadioSession::setOtherOffset(int offsetKHz, double mhz, int modeIndex) {
    run([=](RadioWorker& radio) { SetOtherOffset(radio, offsetKHz, mhz, modeIndex); });
}

void RadioSession::programVfoBTo(double mhz, int modeIndex) {
    run([mhz, modeIndex](RadioWorker& radio) { ProgramVfoBTo(radio, mhz, modeIndex); });
}

void RadioSession::turnSplitOn() {
    run(TurnSplitOn);
}

void RadioSession::turnSplitOff(double mhz, int modeIndex) {
    run([mhz, modeIndex](RadioWorker& radio) { TurnSplitOff(radio, mhz, modeIndex); });
}

void RadioSession::satTrackOn() {
    run(SatTrackOn);
}

void RadioSession::satTrackOff() {
    run(SatTrackOff);
}

void RadioSession::recallMemory(int channel) {
    run([channel](RadioWorker& radio) { RecallMemory(radio, channel); });
}

void RadioSession::sendSplitForOffset() {
    run(SendSplitForOffset);
}

void RadioSession::tuneStation(const StationTune& station) {
    run([station](RadioWorker& radio) { TuneStation(radio, station); });
}

void RadioSession::holdBegin(bool overControl) {
    run([overControl](RadioWorker& radio) { HoldBegin(radio, overControl); });
}

void RadioSession::holdEnd(bool overControl) {
    run([overControl](RadioWorker& radio) { HoldEnd(radio, overControl); });
}

void RadioSession::setFrequency(double mhz, Done done) {
    run(
        [mhz](RadioWorker& radio) {
            if (ClientSetsFrequency(radio, mhz))
                return;
            SendTyped(radio, mhz, radio.state().modeIndex);
            RequestFreqAndMode(radio.link());
        },
        std::move(done));
}

void RadioSession::setModeFromClient(int modeIndex, bool narrow, bool data, Done done) {
    emit modeShown(modeIndex);
    emit narrowShown(narrow);
    run(
        [modeIndex, narrow, data](RadioWorker& radio) {
            if (!ClientSetsMode(radio, modeIndex, narrow))
                SetModeAndFilter(radio, modeIndex, narrow);
            if (data || radio.state().dataMode)
                SetDataMode(radio, data, narrow);
        },
        std::move(done));
}

const RadioCapabilities& RadioSession::capabilities() const {
    return CapabilitiesForAddress(m_link.address());
}

bool RadioSession::hasScope() const {
    return ScopeLayoutForAddress(m_link.address()) != nullptr;
}

// Transmit off goes out at once, between the frames of whatever runs; its operation then only
// makes sure of it, in case a transmit on was still waiting its turn.
void RadioSession::setTransmit(bool on, Done done) {
    if (on) {
        run([](RadioWorker& radio) { radio.keyTransmitter(true); }, std::move(done));
        return;
    }
    m_worker.requestTransmitOff();
    run([](RadioWorker& radio) { radio.finishTransmitOff(); }, std::move(done));
}

void RadioSession::setDataMode(bool on, Done done) {
    run([on](RadioWorker& radio) { SetDataMode(radio, on); }, std::move(done));
}

const MemoryLayout* RadioSession::memoryLayout() const {
    return MemoryLayoutForAddress(m_link.address());
}

void RadioSession::readMemory(int channel, std::function<void(const MemoryReading&)> done) {
    auto reading = std::make_shared<MemoryReading>();
    run([channel, reading](RadioWorker& radio) { *reading = radio.readMemory(channel); },
        [reading, done = std::move(done)](SetResult) { done(*reading); });
}

void RadioSession::writeMemory(int channel, std::optional<MemoryChannel> content,
                               std::function<void(const MemoryWriteOutcome&)> done) {
    auto outcome = std::make_shared<MemoryWriteOutcome>();
    run([channel, content = std::move(content),
         outcome](RadioWorker& radio) { *outcome = radio.writeMemory(channel, content); },
        [outcome, done = std::move(done)](SetResult) { done(*outcome); });
}

void RadioSession::setScopeShown(bool shown) {
    run([shown](RadioWorker& radio) { radio.showScope(shown); });
}

void RadioSession::setScopeFixed(bool fixed) {
    run([fixed](RadioWorker& radio) { radio.link().send(ScopeCentreFixedCommand(fixed)); });
}

void RadioSession::setScopeHalfSpan(std::int64_t halfSpanHz) {
    run([halfSpanHz](RadioWorker& radio) { radio.link().send(ScopeSpanCommand(halfSpanHz)); });
}

void RadioSession::dragControl(Control control, int value) {
    if (!m_worker.controls().want(control, value))
        return;
    run([control](RadioWorker& radio) {
        if (const std::optional<int> latest = radio.controls().takeWanted(control))
            radio.controls().set(control, *latest);
    });
}

namespace {

// How long a control's answer is waited for: its frame and the answer at the slowest line,
// with room to spare.
constexpr std::chrono::milliseconds kControlAnswerWait{500};
// A value heard this recently answers a client without asking the radio again.
constexpr std::chrono::seconds kControlFresh{1};

RadioSession::ControlAnswer AwaitControl(RadioWorker& radio, Control control, std::uint64_t seen) {
    ControlsPoller& controls = radio.controls();
    radio.awaitAnswer([&] { return controls.answers(control) > seen; }, kControlAnswerWait);
    if (!controls.available(control))
        return RadioSession::ControlAnswer::Unavailable;
    return controls.answers(control) > seen ? RadioSession::ControlAnswer::Answered
                                            : RadioSession::ControlAnswer::Unanswered;
}

} // namespace

void RadioSession::setControl(Control control, int value, ControlDone done) {
    auto answer = std::make_shared<ControlAnswer>(ControlAnswer::Unavailable);
    run(
        [control, value, answer](RadioWorker& radio) {
            ControlsPoller& controls = radio.controls();
            const std::uint64_t seen = controls.answers(control);
            if (controls.set(control, value))
                *answer = AwaitControl(radio, control, seen);
        },
        [answer, done = std::move(done)](SetResult) { done(*answer); });
}

void RadioSession::refreshControl(Control control, ControlDone done) {
    auto answer = std::make_shared<ControlAnswer>(ControlAnswer::Unavailable);
    run(
        [control, answer](RadioWorker& radio) {
            ControlsPoller& controls = radio.controls();
            if (!controls.available(control))
                return;
            const auto now = std::chrono::steady_clock::now();
            if (controls.freshWithin(control, kControlFresh, now)) {
                *answer = ControlAnswer::Answered;
                return;
            }
            const std::uint64_t seen = controls.answers(control);
            if (controls.read(control))
                *answer = AwaitControl(radio, control, seen);
        },
        [answer, done = std::move(done)](SetResult) { done(*answer); });
}

void RadioSession::exchangeVfos(Done done) {
    if (!capabilities().controls().exchange) {
        done(SetResult::Refused);
        return;
    }
    run(ExchangeVfos, std::move(done));
}

void RadioSession::equalizeVfosFromClient(Done done) {
    emit splitShown(false);
    run(
        [](RadioWorker& radio) {
            const RadioState& state = radio.state();
            EqualizeVfos(radio, state.radioFreqMHz, state.modeIndex);
        },
        std::move(done));
}

void RadioSession::selectVfo(bool vfoB, Done done) {
    run([vfoB](RadioWorker& radio) { SelectVfo(radio, vfoB); }, std::move(done));
}

void RadioSession::setSplit(bool on, Done done) {
    emit splitShown(on);
    run(
        [on](RadioWorker& radio) {
            if (!ClientSetsSplit(radio, on))
                SendSplit(radio, on);
            // Tracking needs split.
            if (!on)
                radio.state().satTrackDeltaMHz = 0.0;
        },
        std::move(done));
}

void RadioSession::setVfoBFrequency(double mhz, Done done) {
    run([mhz](RadioWorker& radio) { ProgramVfoBTo(radio, mhz, radio.state().vfoBModeIndex); },
        std::move(done));
}

void RadioSession::setVfoBMode(int modeIndex, bool data, Done done) {
    run(
        [modeIndex, data](RadioWorker& radio) {
            const RadioState& state = radio.state();
            // VFO B not yet given a frequency starts from the one received on.
            const double mhz = state.vfoBMHz > 0.0 ? state.vfoBMHz : state.radioFreqMHz;
            if (data || state.vfoBDataMode)
                ProgramVfoBWithData(radio, mhz, modeIndex, data);
            else
                ProgramVfoBTo(radio, mhz, modeIndex);
        },
        std::move(done));
}

void RadioSession::readVfoB(Done done) {
    run(ReadVfoB, std::move(done));
}

void RadioSession::recallMemoryFromClient(int channel, Done done) {
    emit memoryChannelShown(channel);
    run([channel](RadioWorker& radio) { RecallMemory(radio, channel); }, std::move(done));
}

void RadioSession::setPollInterval(std::chrono::milliseconds interval) {
    // The link's schedule has a lock of its own; the empty job has the worker, which may be
    // waiting for the old interval, look at it again.
    m_link.setPollInterval(interval);
    run([](RadioWorker&) {});
}

RadioSession::CwAnswered RadioSession::onSessionThread(CwAnswered answered) {
    if (!answered)
        return {};
    return [this, answered = std::move(answered)](CwResult result) {
        toSessionThread([answered, result] { answered(result); });
    };
}

// A radio that does not key Morse is sent nothing of it.
void RadioSession::sendMorse(std::string text, CwAnswered answered) {
    if (!capabilities().cw) {
        if (answered)
            answered(CwResult::Refused);
        return;
    }
    run([text = std::move(text), answered = onSessionThread(std::move(answered))](
            RadioWorker& radio) { radio.cw().send(text, answered); });
}

void RadioSession::stopMorse() {
    if (capabilities().cw)
        m_worker.requestCwStop();
}

void RadioSession::whenMorseKeyed(CwAnswered done) {
    if (!capabilities().cw) {
        done(CwResult::Sent);
        return;
    }
    run([done = onSessionThread(std::move(done))](RadioWorker& radio) {
        radio.cw().whenKeyed(done);
    });
}

void RadioSession::setKeyerSpeed(int wpm, Done done) {
    if (!capabilities().cw) {
        if (done)
            done(SetResult::Refused);
        return;
    }
    run([wpm](RadioWorker& radio) { radio.cw().sendSpeed(wpm); }, std::move(done));
}

void RadioSession::readKeyerSpeed() {
    if (capabilities().cw)
        run([](RadioWorker& radio) { radio.cw().readSpeed(); });
}

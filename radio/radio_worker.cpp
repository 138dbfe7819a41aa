// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/radio_worker.h"

#include "platform/pause.h"
#include "platform/port.h"
#include "radio/civ_commands.h"
#include "radio/civ_requests.h"
#include "radio/freq_codec.h"
#include "radio/operations.h"
#include "radio/radio_link.h"
#include "radio/radio_reports.h"
#include "radio/scope_commands.h"
#include "radio/send_ops.h"
#include "radio/set_effects.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::chrono::milliseconds kIdlePass{5};
constexpr int kReadChunk = 256;
// A line quiet for this many short reads in a row (100 ms) is read with waits of up to
// kQuietWaitMs: a silent radio then costs 20 wake-ups a second instead of 200. Bytes end a wait
// at once, and so does an operation handed to the worker.
constexpr int kShortReadsBeforeQuiet = 20;
constexpr int kQuietWaitMs = 50;
// Fewer bytes than this in one read, and the worker waits this long for more before it decodes.
constexpr int kTrickleBytes = 32;
constexpr std::chrono::milliseconds kTrickleWait{2};
// The other controls are read once the line has had no operation for this long.
constexpr std::chrono::milliseconds kQuietBeforeControlReads{500};

// A wait on a quiet line ends in time for the link's next change (a retry, a poll, the radio
// found silent).
int WaitUntil(RadioWorker::Clock::time_point next, RadioWorker::Clock::time_point now) {
    if (next == RadioWorker::Clock::time_point::max())
        return kQuietWaitMs;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(next - now).count();
    return static_cast<int>(std::clamp<long long>(left, 0, kQuietWaitMs));
}

} // namespace

RadioWorker::RadioWorker(RadioLink& link, RadioDisplay& display)
    : m_link(link), m_display(display) {}

RadioWorker::~RadioWorker() {
    stop();
}

void RadioWorker::start() {
    if (running())
        return;
    m_stop = false;
    m_decoder = std::make_unique<CivDecoder>(display(), m_state, m_link.address(),
                                             &m_link.pendingAnswers());
    m_decoder->setVfoOfFrame(
        [this](std::uint8_t command, bool answer) { return vfoOfFrame(command, answer); });
    // No select frame waits for its answer yet: the radio is taken to be where the flag says.
    m_selectSentB = m_flagAtSelect = m_state.radioOnB = m_state.vfoB;
    m_scope.start();
    m_meters.reset();
    m_link.setFrameWatcher([this](const CivFrame& frame, std::uint64_t serial, bool read) {
        noteFrame(frame, serial, read);
    });
    m_controls.reset(capabilities().controls());
    m_thread = std::thread([this] { run(); });
}

void RadioWorker::stop() {
    {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
        m_jobs.clear();
    }
    m_changed.notify_all();
    if (Port* port = m_link.port())
        port->interruptRead();
    if (m_thread.joinable())
        m_thread.join();
    m_link.setFrameWatcher({});
    m_ledger.abandon(SetResult::NoRadio);
    const std::lock_guard lock(m_mutex);
    m_busy = false;
    m_setsAwaited = 0;
    m_changed.notify_all();
}

std::chrono::milliseconds RadioWorker::answerBound() const {
    // Room for the echo and answers of a few frames queued ahead at the line's speed, and for
    // the radio's own time to answer.
    constexpr int kBytesAhead = 100;
    const std::uint32_t baud = m_link.baud();
    if (baud == 0)
        return std::chrono::milliseconds(100);
    return std::chrono::milliseconds(150 + kBytesAhead * 10 * 1000 / static_cast<int>(baud));
}

void RadioWorker::post(Job job, SetLedger::Finished finished) {
    post([this, job = std::move(job), finished = std::move(finished)] {
        m_jobFirstSerial = m_link.pendingAnswers().nextSerial();
        job();
        m_ledger.await(m_jobFirstSerial, m_link.pendingAnswers().nextSerial(),
                       Clock::now() + answerBound(), finished);
        {
            const std::lock_guard lock(m_mutex);
            m_setsAwaited = m_ledger.awaited();
        }
        publish();
        finishSets(Clock::now());
    });
}

// Only the worker's own frames: the state is its thread's alone.
void RadioWorker::noteFrame(const CivFrame& frame, std::uint64_t serial, bool read) {
    if (std::this_thread::get_id() != m_workerThread)
        return;
    const auto commandAndData =
        std::span(frame.bytes).subspan(kCivCommandByte, frame.length - kCivCommandByte - 1);
    if (read) {
        m_readVfos.sent(commandAndData, serial, answersAsB());
        return;
    }
    if (commandAndData.size() == 2 && commandAndData[0] == kCmdSelectVfo &&
        (commandAndData[1] == kVfoA || commandAndData[1] == kVfoB)) {
        m_selectSentB = commandAndData[1] == kVfoB;
        m_flagAtSelect = m_state.vfoB;
    }
    m_ledger.sent(serial, EffectOfFrame(commandAndData, m_state, m_link.model()),
                  m_link.acknowledges(), m_state);
}

bool RadioWorker::vfoOfAnswer(std::uint8_t command, std::uint8_t subCommand) {
    return m_readVfos.take(m_link.pendingAnswers().lastTaken(), command, subCommand)
        .value_or(answersAsB());
}

// The flag follows the select frames but for the operations that switch the radio for a read
// of their own (the satellite capture, the first reads of a held VFO B): while it has not moved
// since the last select frame went out, that frame says where the radio is.
bool RadioWorker::answersAsB() const {
    return m_state.vfoB != m_flagAtSelect ? m_state.vfoB : m_selectSentB;
}

// An answer is of the VFO its read went out on, and is what the radio is on now unless a select
// frame has gone out since. The radio's own report is of the VFO it acknowledged being put on
// while another select frame waits for its acknowledgement.
CivDecoder::FrameVfo RadioWorker::vfoOfFrame(std::uint8_t command, bool answer) {
    CivDecoder::FrameVfo vfo{answersAsB(), true};
    if (answer && (command == kCmdReadFrequency || command == kCmdReadMode)) {
        vfo.vfoB = vfoOfAnswer(command, kNoSubCommand);
        vfo.current = vfo.vfoB == answersAsB();
    } else if (m_state.radioOnB != m_selectSentB) {
        vfo.vfoB = m_state.radioOnB;
    }
    m_frameVfoB = vfo.vfoB;
    return vfo;
}

void RadioWorker::finishSets(Clock::time_point now) {
    if (m_decoder->midFrame() && now < m_ledger.nextDeadline())
        return;
    if (!m_ledger.finish(now, m_link.pendingAnswers(), m_link.acknowledges()))
        return;
    {
        const std::lock_guard lock(m_mutex);
        m_setsAwaited = m_ledger.awaited();
    }
    m_changed.notify_all();
}

// Once for each time split goes on: a radio that refuses the reads is not asked again and again.
void RadioWorker::readVfoBWhenNeeded() {
    if (!m_state.split)
        m_vfoBReadQueued = false;
    if (m_vfoBReadQueued || !m_state.split || m_state.vfoBMHz > 0.0 ||
        !ReadsEitherVfo(m_link.address()) || !m_link.isOpen() || m_silence.silent())
        return;
    m_vfoBReadQueued = true;
    post([this] { ReadVfoB(*this); });
}

void RadioWorker::forgetMeters() {
    m_state.signalMeter.reset();
    m_state.powerMeter.reset();
    m_state.swrMeter.reset();
    m_state.alcMeter.reset();
}

const RadioCapabilities& RadioWorker::capabilities() const {
    return CapabilitiesForAddress(m_link.address());
}

void RadioWorker::wake() {
    m_changed.notify_all();
    if (Port* port = m_link.port())
        port->interruptRead();
}

void RadioWorker::post(Job job) {
    {
        const std::lock_guard lock(m_mutex);
        if (m_stop && running())
            return;
        m_jobs.push_back(std::move(job));
    }
    wake();
}

bool RadioWorker::waitIdle(std::chrono::milliseconds timeout) const {
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, timeout, [this] {
        return (m_jobs.empty() && !m_busy && m_setsAwaited == 0) || !running();
    });
}

RadioState RadioWorker::snapshot() const {
    const std::lock_guard lock(m_mutex);
    return m_published;
}

// Only a state that changed is told: a scope streams bytes many times a second that change
// nothing of it.
void RadioWorker::publish() {
    bool changed = false;
    {
        const std::lock_guard lock(m_mutex);
        changed = !(m_published == m_state);
        if (changed)
            m_published = m_state;
    }
    m_changed.notify_all();
    if (changed)
        m_display.ShowStateChanged();
}

std::optional<RadioWorker::Job> RadioWorker::takeJob() {
    const std::lock_guard lock(m_mutex);
    if (m_jobs.empty() || m_stop)
        return std::nullopt;
    Job job = std::move(m_jobs.front());
    m_jobs.pop_front();
    m_busy = true;
    return job;
}

// Sent once the sequence that held the refused frame is done; the answer puts the field back to
// where the radio is.
void RadioWorker::RadioRefusedFrequency() {
    m_display.RadioRefusedFrequency();
    post([this] { m_link.sendAfter(20, {kCmdReadFrequency}); });
}

bool RadioWorker::readPort(int waitMs, Clock::time_point notAfter) {
    Port* port = m_link.port();
    if (port == nullptr)
        return false;
    std::array<std::uint8_t, kReadChunk> buffer{};
    const int count = waitMs > 0 ? port->readWaiting(buffer.data(), kReadChunk, waitMs)
                                 : port->read(buffer.data(), kReadChunk);
    if (count <= 0)
        return false;
    m_link.noteBytesRead();
    const std::size_t spoken = m_decoder->framesFromRadio();
    const std::size_t acknowledged = m_decoder->acknowledgements();
    m_decoding = true;
    m_decoder->feed(buffer.data(), static_cast<std::size_t>(count));
    m_decoding = false;
    if (m_decoder->acknowledgements() != acknowledged)
        m_link.noteAcknowledged();
    else if (m_decoder->framesFromRadio() != spoken)
        m_link.noteRadioSpoke();
    m_decoder->followVfoFlag();
    publish();
    finishSets(Clock::now());
    // A line that trickles (a scope's sweeps, paced by the line) is read a few milliseconds at a
    // time, not a byte at a time: what came is decoded at once, and the next read waits a little
    // for more. An operation handed over cuts the wait short.
    if (count < kTrickleBytes) {
        std::unique_lock lock(m_mutex);
        m_changed.wait_until(lock, std::min(Clock::now() + kTrickleWait, notAfter),
                             [this] { return m_stop || !m_jobs.empty(); });
    }
    return true;
}

void RadioWorker::readUntil(Clock::time_point deadline) {
    for (auto now = Clock::now(); now < deadline && !m_stop; now = Clock::now()) {
        tendTransmitter(now);
        tendCw(now);
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
        if (!m_link.isOpen()) {
            std::this_thread::sleep_until(deadline);
            break;
        }
        readPort(static_cast<int>(left.count()), deadline);
    }
    m_decoder->followVfoFlag();
}

bool RadioWorker::awaitFrequencyAnswer(std::uint64_t seen, std::chrono::milliseconds bound) {
    return awaitAnswer(
        [this, seen] {
            return m_state.frequencyAnswers > seen &&
                   !m_link.pendingAnswers().owes(kCmdReadFrequency);
        },
        bound);
}

bool RadioWorker::awaitAnswer(const std::function<bool()>& answered,
                              std::chrono::milliseconds bound) {
    const auto deadline = Clock::now() + bound;
    while (!answered() && !m_stop) {
        const auto now = Clock::now();
        if (now >= deadline || !m_link.isOpen())
            break;
        readPort(
            static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count()));
    }
    return answered();
}

RadioWorker::Clock::time_point RadioWorker::tendLink(Clock::time_point now) {
    const RadioLink::Tending tending = m_link.tend(now);
    if (tending.stateChanged) {
        if (!m_link.lineDown().empty()) {
            m_transmitter.lineWent();
            forgetMeters();
            m_ledger.abandon(SetResult::NoRadio);
            m_cw.lineLost(now);
            const std::lock_guard lock(m_mutex);
            m_setsAwaited = 0;
        }
        if (m_link.radioSilent())
            forgetMeters();
        publish();
        m_display.ShowLinkState();
    }
    // A silent radio is asked where it is once a second, until it answers.
    if (m_silence.askDue(now))
        m_link.send({kCmdReadFrequency});
    // Only frequency and mode: the opening's VFO A and split off would undo what the operator
    // set on the radio while the cable was out.
    if (m_silence.follow(tending.reopened) || tending.reopened)
        post([this] { RequestFreqAndMode(m_link); });
    if (tending.reopened)
        quietenAfterReopen();
    return std::min({m_polling.tend(tending, now), m_ledger.nextDeadline(), m_silence.nextAsk()});
}

// While the radio is silent, a frequency sent is not shown: the field keeps where the radio was.
void RadioWorker::ShowFrequency(const std::string& text) {
    if (m_decoding)
        m_ledger.superseded(SetEffect::Kind::Frequency, m_frameVfoB);
    if (m_silence.showsFrequency(m_decoding))
        m_display.ShowFrequency(text);
}

void RadioWorker::RadioAnswered(std::uint8_t command, bool accepted) {
    m_display.RadioAnswered(command, accepted);
    m_controls.answered(command, accepted);
    if (command == kCmdReadMeter && !accepted)
        m_meters.refused();
    if (command == kCmdTransmit)
        m_transmitter.answered(accepted);
    if (command == kCmdSettings)
        m_memories.answered(accepted);
    if (command == kCmdSendCw)
        m_cw.answered(accepted);
    m_ledger.answered(m_link.pendingAnswers().lastTaken(), accepted, m_state);
    m_readVfos.drop(m_link.pendingAnswers().lastTaken());
}

// On a radio with data mode, a mode report says nothing of data: the state says data only once
// a data-mode read has said so.
void RadioWorker::ShowMode(int modeIndex) {
    m_display.ShowMode(modeIndex);
    if (m_decoding)
        m_ledger.superseded(SetEffect::Kind::Mode, m_frameVfoB);
    if (!m_decoding || capabilities().dataMode == DataModeCommand::None)
        return;
    const ModeRow* row = ModeAt(modeIndex);
    StoreVfoDataMode(m_state, m_frameVfoB, false);
    if (row != nullptr && row->dataForm)
        readDataModeOf(m_frameVfoB);
}

// The read goes after the operation under way, which may have switched VFOs by then: the other
// VFO's data mode is then read with 26 01 where the radio has it, and on the other radios it
// stays off rather than take the data mode of the VFO the radio is on.
void RadioWorker::readDataModeOf(bool vfoB) {
    bool& queued = m_dataModeReadQueued[vfoB ? 1 : 0];
    if (queued)
        return;
    queued = true;
    post([this, vfoB, &queued] {
        queued = false;
        if (m_state.vfoB == vfoB) {
            if (const std::optional<CivRequest> read = DataModeReadRequest(capabilities().dataMode))
                m_link.send(read->commandAndData());
        } else if (ReadsEitherVfo(m_link.address())) {
            m_link.send({kCmdVfoMode, kOtherVfo});
        }
    });
}

void RadioWorker::takeVfoReport(std::uint8_t command, std::uint8_t which,
                                std::span<const std::uint8_t> data) {
    const bool sentOnB = vfoOfAnswer(command, which);
    const bool vfoB = which == kOtherVfo ? !sentOnB : sentOnB;
    if (command == kCmdVfoFrequency) {
        if (data.size() != m_link.model().frequencyBytes)
            return;
        StoreVfoFrequency(m_state, vfoB, DecodeFrequency(data.data(), data.size()).mhz);
        return;
    }
    if (data.size() < 3)
        return;
    const int modeIndex = ModeIndexForCivCode(data[0]);
    if (modeIndex == kNoMode)
        return;
    StoreVfoMode(m_state, vfoB, modeIndex, data[2] == kFilterNarrow);
    StoreVfoDataMode(m_state, vfoB, data[1] != kDataModeOff && ModeAt(modeIndex)->dataForm);
}

// A refused meter read comes back as FA to the controller with the meter's command: the read
// out is the one refused, and the radio is not asked for it again until the port is reopened.
void RadioWorker::ShowLongFrame(std::uint8_t command, std::uint8_t subCommand,
                                std::span<const std::uint8_t> data) {
    if (command == kCmdScope) {
        if (subCommand != kScopeWaveform)
            return;
        if (std::optional<ScopeSweep> sweep = m_scope.take(data))
            m_display.ShowSweep(*sweep);
        return;
    }
    if (m_memories.take(command, subCommand, data))
        return;
    if (command == kCmdVfoFrequency || command == kCmdVfoMode) {
        takeVfoReport(command, subCommand, data);
        return;
    }
    if (m_controls.takeReport(command, subCommand, data))
        return;
    const std::optional<RadioReport> report = DecodeRadioReport(command, subCommand, data);
    if (!report)
        return;
    if (const auto* ptt = std::get_if<PttReport>(&*report))
        m_transmitter.reported(ptt->transmitting);
    else if (const auto* meter = std::get_if<MeterReport>(&*report))
        m_meters.take(*meter);
    else if (const auto* dataMode = std::get_if<DataModeReport>(&*report)) {
        StoreVfoDataMode(m_state, vfoOfAnswer(command, subCommand), dataMode->on);
    } else if (const auto* speed = std::get_if<KeyerSpeedReport>(&*report))
        m_state.keyerWpm = speed->wpm;
}

void RadioWorker::tendTransmitter(Clock::time_point now) {
    if (m_transmitter.tend(now))
        publish();
}

void RadioWorker::setControlsShown(bool shown) {
    m_controls.setPanelShown(shown);
    wake();
}

// The controls are read only from a radio that has spoken, on a line that has had no operation
// for a little while: their reads never come between the frames the operator asks for, nor
// between a frame and its answer.
void RadioWorker::pollControls(Clock::time_point now) {
    if (m_link.isOpen() && !m_silence.silent() && m_decoder->framesFromRadio() > 0 &&
        now - m_lastOperationEnd >= kQuietBeforeControlReads)
        m_controls.poll(now);
}

void RadioWorker::tendCw(Clock::time_point now) {
    if (capabilities().cw && m_cw.tend(now))
        publish();
}

void RadioWorker::quietenAfterReopen() {
    m_controls.reset(capabilities().controls());
    m_cw.afterReopen();
    m_meters.reset();
    m_transmitter.afterReopen();
    m_scope.quieten();
}

bool RadioWorker::runJob() {
    std::optional<Job> job = takeJob();
    if (!job)
        return false;
    (*job)();
    m_lastOperationEnd = Clock::now();
    m_decoder->followVfoFlag();
    {
        const std::lock_guard lock(m_mutex);
        m_busy = false;
    }
    publish();
    return true;
}

void RadioWorker::readIdle(Clock::time_point passStart, Clock::time_point nextChange) {
    const bool quiet = m_emptyReads >= kShortReadsBeforeQuiet;
    if (readPort(quiet ? WaitUntil(nextChange, passStart) : 0)) {
        m_emptyReads = 0;
        return;
    }
    m_emptyReads = std::min(m_emptyReads + 1, kShortReadsBeforeQuiet);
    // A read that waited needs no more; one that failed at once must not spin. An operation
    // handed over ends the rest of the pass.
    std::unique_lock lock(m_mutex);
    m_changed.wait_until(lock, passStart + kIdlePass, [this] { return m_stop || !m_jobs.empty(); });
}

void RadioWorker::run() {
    m_workerThread = std::this_thread::get_id();
    SetThreadPause([this](int ms) { readUntil(Clock::now() + std::chrono::milliseconds(ms)); });
    while (!m_stop) {
        m_decoder->followVfoFlag();
        const auto passStart = Clock::now();
        const auto nextChange = tendLink(passStart);
        tendTransmitter(passStart);
        finishSets(passStart);
        readVfoBWhenNeeded();
        tendCw(passStart);
        if (runJob())
            continue;
        m_meters.poll(passStart, m_silence.silent());
        pollControls(passStart);
        readIdle(passStart, nextChange);
    }
    // Quit: the keying stopped, the transmitter off and the scope's data quiet, whatever ran
    // before.
    if (capabilities().cw)
        m_cw.stopAtQuit(Clock::now());
    m_transmitter.atQuit();
    m_scope.quieten();
    SetThreadPause({});
}

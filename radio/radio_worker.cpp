// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/radio_worker.h"

#include "platform/pause.h"
#include "platform/port.h"
#include "radio/civ_commands.h"
#include "radio/civ_requests.h"
#include "radio/freq_codec.h"
#include "radio/radio_link.h"
#include "radio/radio_reports.h"
#include "radio/scope_commands.h"
#include "radio/send_ops.h"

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
    m_scope.start();
    m_meters.reset();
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
    const std::lock_guard lock(m_mutex);
    m_busy = false;
    m_changed.notify_all();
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
    return m_changed.wait_for(lock, timeout,
                              [this] { return (m_jobs.empty() && !m_busy) || !running(); });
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
        if (!m_link.lineDown().empty() && m_transmitter.lineWent())
            publish();
        m_display.ShowLinkState();
    }
    // Only frequency and mode: the opening's VFO A and split off would undo what the operator
    // set on the radio while the cable was out.
    if (m_silence.follow(tending.reopened) || tending.reopened)
        post([this] { RequestFreqAndMode(m_link); });
    if (tending.reopened)
        quietenAfterReopen();
    return m_polling.tend(tending, now);
}

// While the radio is silent, a frequency sent is not shown: the field keeps where the radio was.
void RadioWorker::ShowFrequency(const std::string& text) {
    if (m_silence.showsFrequency(m_decoding))
        m_display.ShowFrequency(text);
}

void RadioWorker::RadioAnswered(std::uint8_t command, bool accepted) {
    m_display.RadioAnswered(command, accepted);
    if (command == kCmdReadMeter && !accepted)
        m_meters.refused();
    if (command == kCmdTransmit)
        m_transmitter.answered(accepted);
    if (command == kCmdSettings)
        m_memories.answered(accepted);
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
    const std::optional<RadioReport> report = DecodeRadioReport(command, subCommand, data);
    if (!report)
        return;
    if (const auto* ptt = std::get_if<PttReport>(&*report))
        m_transmitter.reported(ptt->transmitting);
    else if (const auto* meter = std::get_if<MeterReport>(&*report))
        m_meters.take(*meter);
    else if (const auto* dataMode = std::get_if<DataModeReport>(&*report))
        m_state.dataMode = dataMode->on;
}

void RadioWorker::tendTransmitter(Clock::time_point now) {
    if (m_transmitter.tend(now))
        publish();
}

void RadioWorker::quietenAfterReopen() {
    m_meters.reset();
    m_transmitter.afterReopen();
    m_scope.quieten();
}

bool RadioWorker::runJob() {
    std::optional<Job> job = takeJob();
    if (!job)
        return false;
    (*job)();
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
    SetThreadPause([this](int ms) { readUntil(Clock::now() + std::chrono::milliseconds(ms)); });
    while (!m_stop) {
        m_decoder->followVfoFlag();
        const auto passStart = Clock::now();
        const auto nextChange = tendLink(passStart);
        tendTransmitter(passStart);
        if (runJob())
            continue;
        m_meters.poll(passStart, m_silence.silent());
        readIdle(passStart, nextChange);
    }
    // Quit: the transmitter off and the scope's data quiet, whatever ran before.
    m_transmitter.atQuit();
    m_scope.quieten();
    SetThreadPause({});
}

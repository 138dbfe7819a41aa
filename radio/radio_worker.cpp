// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/radio_worker.h"

#include "platform/pause.h"
#include "platform/port.h"
#include "radio/civ_commands.h"
#include "radio/freq_codec.h"
#include "radio/radio_link.h"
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

void RadioWorker::post(Job job) {
    {
        const std::lock_guard lock(m_mutex);
        if (m_stop && running())
            return;
        m_jobs.push_back(std::move(job));
    }
    m_changed.notify_all();
    // Cuts short a wait for bytes on a quiet line.
    if (Port* port = m_link.port())
        port->interruptRead();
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

void RadioWorker::publish() {
    {
        const std::lock_guard lock(m_mutex);
        m_published = m_state;
    }
    m_changed.notify_all();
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

bool RadioWorker::readPort(int waitMs) {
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
    return true;
}

void RadioWorker::readUntil(Clock::time_point deadline) {
    for (auto now = Clock::now(); now < deadline && !m_stop; now = Clock::now()) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
        if (!m_link.isOpen()) {
            std::this_thread::sleep_until(deadline);
            break;
        }
        readPort(static_cast<int>(left.count()));
    }
    m_decoder->followVfoFlag();
}

bool RadioWorker::awaitFrequencyAnswer(std::uint64_t seen, std::chrono::milliseconds bound) {
    const auto deadline = Clock::now() + bound;
    const auto answered = [this, seen] {
        return m_state.frequencyAnswers > seen && !m_link.pendingAnswers().owes(kCmdReadFrequency);
    };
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
    if (tending.stateChanged)
        m_display.ShowLinkState();
    followSilence(tending.reopened);
    // Only frequency and mode: the opening's VFO A and split off would undo what the operator
    // set on the radio while the cable was out.
    if (tending.reopened)
        post([this] { RequestFreqAndMode(m_link); });
    // A poll asks as RequestFreqAndMode does, but its second frame waits between operations,
    // not in a pause, so that it never holds up what the operator asks meanwhile.
    if (tending.pollDue && m_link.startPoll())
        m_pollModeDue = now + std::chrono::milliseconds(RadioLink::kPollModeDelayMs);
    if (m_pollModeDue && now >= *m_pollModeDue) {
        m_pollModeDue.reset();
        m_link.finishPoll();
    }
    return m_pollModeDue ? std::min(tending.nextChange, *m_pollModeDue) : tending.nextChange;
}

// A radio found silent: the field goes back to where it last was, for what was sent since never
// got there. Its first frame after ends it, and it is asked where it is now.
void RadioWorker::followSilence(bool reopened) {
    const bool silent = m_link.radioSilent();
    if (silent == m_silent)
        return;
    m_silent = silent;
    if (silent) {
        if (m_state.radioFreqMHz > 0.0)
            m_display.ShowFrequency(FormatFrequency(m_state.radioFreqMHz));
    } else if (!reopened) {
        post([this] { RequestFreqAndMode(m_link); });
    }
}

// While the radio is silent, a frequency sent is not shown: the field keeps where the radio was.
void RadioWorker::ShowFrequency(const std::string& text) {
    if (m_silent && !m_decoding)
        return;
    m_display.ShowFrequency(text);
}

void RadioWorker::run() {
    SetThreadPause([this](int ms) { readUntil(Clock::now() + std::chrono::milliseconds(ms)); });
    while (!m_stop) {
        m_decoder->followVfoFlag();
        const auto passStart = Clock::now();
        const auto nextChange = tendLink(passStart);
        if (std::optional<Job> job = takeJob()) {
            (*job)();
            m_decoder->followVfoFlag();
            {
                const std::lock_guard lock(m_mutex);
                m_busy = false;
            }
            publish();
            continue;
        }
        const bool quiet = m_emptyReads >= kShortReadsBeforeQuiet;
        if (readPort(quiet ? WaitUntil(nextChange, passStart) : 0)) {
            m_emptyReads = 0;
            continue;
        }
        m_emptyReads = std::min(m_emptyReads + 1, kShortReadsBeforeQuiet);
        // A read that waited needs no more; one that failed at once must not spin. An operation
        // handed over ends the rest of the pass.
        std::unique_lock lock(m_mutex);
        m_changed.wait_until(lock, passStart + kIdlePass,
                             [this] { return m_stop || !m_jobs.empty(); });
    }
    SetThreadPause({});
}

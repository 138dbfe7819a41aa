// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "radio/civ_decoder.h"
#include "radio/display.h"
#include "radio/radio_capabilities.h"
#include "radio/radio_state.h"
#include "radio/scope_assembler.h"

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

class RadioLink;

// The thread that alone reads and writes the radio's port. It runs the operations it is handed
// one at a time, in the order they were asked, each against the radio state as the one before
// left it; its pauses go on reading the port, so reports and answers are decoded while a sequence
// runs. Between operations it reads the port, tends the link (reopening a failed port, polling a
// quiet radio, noticing a silent one) and tells the display what it learns, all from its own
// thread.
class RadioWorker : private RadioDisplay {
  public:
    using Job = std::function<void()>;
    using Clock = std::chrono::steady_clock;

    RadioWorker(RadioLink& link, RadioDisplay& display);
    ~RadioWorker();
    RadioWorker(const RadioWorker&) = delete;
    RadioWorker& operator=(const RadioWorker&) = delete;

    // Starts the thread; the link's port and address stay as they are while it runs.
    void start();
    // Ends the thread once the operation under way is done; operations not begun are dropped.
    // Safe to call when it does not run.
    void stop();
    bool running() const { return m_thread.joinable(); }

    // Hands an operation to the thread, behind those already handed. Safe from any thread.
    void post(Job job);
    // Waits until every operation handed so far has been carried out; false after the timeout.
    bool waitIdle(std::chrono::milliseconds timeout) const;
    // The radio state as the thread last published it (after each operation and each batch of
    // bytes read). Safe from any thread.
    RadioState snapshot() const;

    // For operations, on the worker's own thread.
    RadioLink& link() { return m_link; }
    RadioState& state() { return m_state; }
    RadioDisplay& display() { return *this; }
    // What the radio has: PTT, meters, data mode (radio_capabilities.h), from its address.
    const RadioCapabilities& capabilities() const;

    // Keys or unkeys the transmitter: the PTT frame, no pause before it, then its read-back.
    // The state says transmitting only once the radio has acknowledged it.
    void keyTransmitter(bool on);
    // Transmit off as soon as can be, between the frames of an operation under way if one runs.
    // Safe from any thread.
    void requestTransmitOff() {
        m_transmitOffWanted = true;
        wake();
    }
    // The operation that follows requestTransmitOff(), in its turn: transmit off unless the
    // urgent one went already and nothing keyed the transmitter since.
    void finishTransmitOff();
    // Seconds a transmission may last before it is ended (0: no limit). Safe from any thread.
    void setTransmitLimit(int seconds) { m_transmitLimitSec = seconds; }
    // Meter polling on the radio's meters, while the operator shows them. Safe from any thread.
    void setMetersWanted(bool wanted) {
        m_metersWanted = wanted;
        wake();
    }
    // The band scope and its data output, while the scope is shown (on the worker: a job).
    void showScope(bool shown);

    // Reads on until the radio has answered every frequency read sent, and more answers than
    // `seen` have come; for up to bound. True when they came.
    bool awaitFrequencyAnswer(std::uint64_t seen, std::chrono::milliseconds bound);

  private:
    // What the decoder tells goes on to the display; a refused frequency is read back first.
    void RadioAnswered(std::uint8_t command, bool accepted) override;
    void ShowLongFrame(std::uint8_t command, std::uint8_t subCommand,
                       std::span<const std::uint8_t> data) override;
    void ShowFrequency(const std::string& text) override;
    void ShowVfo(bool vfoB) override { m_display.ShowVfo(vfoB); }
    void ShowMode(int modeIndex) override { m_display.ShowMode(modeIndex); }
    void ShowNarrow(bool narrow) override { m_display.ShowNarrow(narrow); }
    void RadioRefusedFrequency() override;
    void ShowTrackingReach(std::optional<double> unreachedMHz) override {
        m_display.ShowTrackingReach(unreachedMHz);
    }
    void ShowLinkState() override { m_display.ShowLinkState(); }

    void run();
    std::optional<Job> takeJob();
    // One read of the port (waiting up to waitMs on a quiet line); true when bytes came.
    bool readPort(int waitMs, Clock::time_point notAfter = Clock::time_point::max());
    // Reads and decodes until the deadline: the worker's pause.
    void readUntil(Clock::time_point deadline);
    // Returns when the link may next have something to do.
    Clock::time_point tendLink(Clock::time_point now);
    void publish();
    // Tells the display when the radio falls silent or speaks again (after tending the link).
    void followSilence(bool reopened);
    // Cuts short a wait for bytes or for work.
    void wake();
    // Between operations and in their pauses: an urgent transmit off, the time limit.
    void tendTransmitter(Clock::time_point now);
    void sendTransmitOff();
    // Between operations: the next meter read when one is due.
    void pollMeters(Clock::time_point now);
    // After a reopen, before anything else: transmit off if the line went while transmitting,
    // and the scope's data output off.
    void quietenAfterReopen();
    void sendScopeDataOutput(bool on);

    RadioLink& m_link;
    RadioDisplay& m_display;
    RadioState m_state;
    std::unique_ptr<CivDecoder> m_decoder;
    // The mode read of a poll whose frequency read went out, and when it is due.
    std::optional<Clock::time_point> m_pollModeDue;
    int m_emptyReads = 0;
    // The radio was found silent, and has not spoken since.
    bool m_silent = false;
    // The decoder is telling what it read (not an operation what it sent).
    bool m_decoding = false;

    // The transmitter: what the last PTT frame asked, since when it transmits, whether the line
    // went while it did.
    std::optional<bool> m_pttAsked;
    Clock::time_point m_transmittingSince{};
    bool m_transmitOffOnReopen = false;
    std::atomic<bool> m_transmitOffWanted{false};
    std::atomic<int> m_transmitLimitSec{180};
    // Meter polling: which read is out, which the radio refused (until the port is reopened).
    std::atomic<bool> m_metersWanted{false};
    Clock::time_point m_nextMeterRead{};
    std::optional<MeterKind> m_meterAsked;
    std::array<bool, 4> m_meterRefused{};
    int m_meterTurn = 0;
    // The scope: its sweeps' assembler, whether its data output is on.
    std::unique_ptr<ScopeAssembler> m_scope;
    bool m_scopeOn = false;

    std::atomic<bool> m_stop{false};
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::deque<Job> m_jobs;
    bool m_busy = false;
    RadioState m_published;
    std::thread m_thread;
};

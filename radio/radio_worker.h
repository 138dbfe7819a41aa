// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "radio/civ_decoder.h"
#include "radio/controls_poller.h"
#include "radio/cw_sender.h"
#include "radio/display.h"
#include "radio/link_polling.h"
#include "radio/memory_transfer.h"
#include "radio/meter_polling.h"
#include "radio/radio_capabilities.h"
#include "radio/radio_state.h"
#include "radio/read_vfo_notes.h"
#include "radio/scope_switch.h"
#include "radio/set_ledger.h"
#include "radio/silence_rule.h"
#include "radio/transmitter_guard.h"

#include <algorithm>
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
// runs. Between operations it reads the port and tends the link, the transmitter, the silence
// rule, the meters and the polling, and tells the display what it learns, all from its own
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
    // As post(), and finished hears, on the worker's thread, how the radio answered the frames
    // the operation sent (its sets and its reads), once it has answered them all or the bound
    // for the line's speed has passed. The radio state is published before.
    void post(Job job, SetLedger::Finished finished);
    // How long the radio is given to answer what one operation sent, at the link's speed.
    std::chrono::milliseconds answerBound() const;
    // For an operation: the frame with this serial counts as one of its own (transmit off sent
    // ahead of its turn).
    void cover(std::uint64_t serial) { m_jobFirstSerial = std::min(m_jobFirstSerial, serial); }
    // Waits until every operation handed so far has been carried out, and the radio's answers
    // awaited for those handed with post(job, finished) have come or run out; false after the
    // timeout.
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
    void keyTransmitter(bool on) { m_transmitter.key(on); }
    // Transmit off as soon as can be, between the frames of an operation under way if one runs.
    // Safe from any thread.
    void requestTransmitOff() {
        m_transmitter.requestOff();
        wake();
    }
    // The operation that follows requestTransmitOff(), in its turn: transmit off unless the
    // urgent one went already and nothing keyed the transmitter since.
    void finishTransmitOff() {
        m_transmitter.finishOff();
        if (m_transmitter.offSerial() != 0)
            cover(m_transmitter.offSerial());
    }
    // Seconds a transmission may last before it is ended (0: no limit). Safe from any thread.
    void setTransmitLimit(int seconds) { m_transmitter.setLimit(seconds); }
    // Meter polling on the radio's meters, while the operator shows them. Safe from any thread.
    void setMetersWanted(bool wanted) {
        m_meters.setWanted(wanted);
        wake();
    }
    // The band scope and its data output, while the scope is shown (on the worker: a job).
    void showScope(bool shown) { m_scope.show(shown); }

    // The other controls (radio_controls.h): their reads and sets, on the worker's thread.
    ControlsPoller& controls() { return m_controls; }
    // The controls panel is shown: its controls are read now and about once a second after.
    // Safe from any thread.
    void setControlsShown(bool shown);
    // The Morse sender, on a radio that keys it (capabilities().cw); on the worker's thread.
    CwSender& cw() { return m_cw; }
    // Morse stopped as soon as can be, as transmit off is. Safe from any thread.
    void requestCwStop() {
        m_cw.requestStop();
        wake();
    }

    // Reads on until the radio has answered every frequency read sent, and more answers than
    // `seen` have come; for up to bound. True when they came.
    bool awaitFrequencyAnswer(std::uint64_t seen, std::chrono::milliseconds bound);
    // Reads on until answered() holds, for up to bound (not while the line is down). True when
    // it did.
    bool awaitAnswer(const std::function<bool()>& answered, std::chrono::milliseconds bound);

    // One whole memory channel read, written or cleared (memory_transfer.h).
    MemoryReading readMemory(int channel) { return m_memories.read(channel, awaiter()); }
    MemoryWriteOutcome writeMemory(int channel, const std::optional<MemoryChannel>& content) {
        return m_memories.write(channel, content, awaiter());
    }
    const MemoryLayout* memoryLayout() const { return m_memories.layout(); }

  private:
    // What the decoder tells goes on to the display; a refused frequency is read back first.
    void RadioAnswered(std::uint8_t command, bool accepted) override;
    void ShowLongFrame(std::uint8_t command, std::uint8_t subCommand,
                       std::span<const std::uint8_t> data) override;
    void ShowFrequency(const std::string& text) override;
    void ShowVfo(bool vfoB) override { m_display.ShowVfo(vfoB); }
    void ShowMode(int modeIndex) override;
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
    // Cuts short a wait for bytes or for work.
    void wake();
    // Between operations and in their pauses.
    void tendTransmitter(Clock::time_point now);
    void tendCw(Clock::time_point now);
    // One job, if one waits; true when it ran.
    bool runJob();
    // Nothing to do: the port is read, waiting up to the link's next change on a quiet line.
    void readIdle(Clock::time_point passStart, Clock::time_point nextChange);
    // Between operations, on a quiet line: the next read of the other controls.
    void pollControls(Clock::time_point now);
    // After a reopen, before anything else: transmit off if the line went while transmitting,
    // and the scope's data output off.
    void quietenAfterReopen();
    MemoryTransfer::Await awaiter() {
        return [this](const std::function<bool()>& answered, std::chrono::milliseconds bound) {
            return awaitAnswer(answered, bound);
        };
    }
    // A frame going out: what a set frame sets is noted for its acknowledgement.
    void noteFrame(const CivFrame& frame, std::uint64_t serial, bool read);
    // The sets whose frames the radio has answered, or whose bound has passed, are told.
    void finishSets(Clock::time_point now);
    // The radio's answer to a read of either VFO (25, 26).
    void takeVfoReport(std::uint8_t command, std::uint8_t which,
                       std::span<const std::uint8_t> data);
    // The VFO the read the radio is answering now went out on (the one it is on when no such
    // read was noted).
    bool vfoOfAnswer(std::uint8_t command, std::uint8_t subCommand);
    // The radio answers a read sent now as of VFO B.
    bool answersAsB() const;
    // The VFO a frequency or mode frame the decoder reads tells of.
    CivDecoder::FrameVfo vfoOfFrame(std::uint8_t command, bool answer);
    // After a mode report of this VFO: its data mode is read, in turn.
    void readDataModeOf(bool vfoB);
    // While the radio cannot be heard its meters read nothing.
    void forgetMeters();
    // Split on and VFO B not known, on a radio that reads it without switching: it is read.
    void readVfoBWhenNeeded();

    RadioLink& m_link;
    RadioDisplay& m_display;
    RadioState m_state;
    std::unique_ptr<CivDecoder> m_decoder;
    int m_emptyReads = 0;
    // The decoder is telling what it read (not an operation what it sent).
    bool m_decoding = false;

    TransmitterGuard m_transmitter{m_link, m_state};
    MeterPolling m_meters{m_link, m_state};
    ScopeSwitch m_scope{m_link};
    SilenceRule m_silence{m_link, m_state, m_display};
    LinkPolling m_polling{m_link};
    MemoryTransfer m_memories{m_link};
    SetLedger m_ledger;
    // The first frame serial of the operation under way.
    std::uint64_t m_jobFirstSerial = 0;
    // A data-mode read waits its turn after a mode report of VFO A or of VFO B.
    std::array<bool, 2> m_dataModeReadQueued{};
    ReadVfoNotes m_readVfos;
    // The VFO the last select frame sent put the radio on, and the flag as it was then.
    bool m_selectSentB = false;
    bool m_flagAtSelect = false;
    // The VFO the frequency or mode frame being decoded tells of.
    bool m_frameVfoB = false;
    bool m_vfoBReadQueued = false;
    ControlsPoller m_controls{m_link, m_state};
    Clock::time_point m_lastOperationEnd{};
    CwSender m_cw{m_link, m_state};

    std::atomic<bool> m_stop{false};
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::deque<Job> m_jobs;
    bool m_busy = false;
    // Sets handed with post(job, finished) whose answers are still awaited.
    std::size_t m_setsAwaited = 0;
    RadioState m_published;
    std::thread m_thread;
    // Set by the thread itself as it starts.
    std::atomic<std::thread::id> m_workerThread{};
};

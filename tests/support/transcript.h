// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/port.h"
#include "radio/radio_link.h"

#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

// What passed over the recorded line: the ordered events (each write as hex bytes,
// "FE FE 48 E0 07 01 FD", each pause as "P" and its milliseconds, "P20") and the bytes fed in
// for read(). Shared by the recording port and the pause recorder; safe from any thread.
class TranscriptLine {
  public:
    void add(const QString& event);
    QStringList events() const;
    QStringList take();
    void clear();

    void feed(const std::uint8_t* data, int length);
    // Up to maxBytes fed bytes; waits up to waitMs for a feed when none are there.
    int takeBytes(std::uint8_t* buf, int maxBytes, int waitMs);
    // As takeBytes, but interrupt() ends the wait, and a negative waitMs waits for nothing else.
    int takeBytesUnlessInterrupted(std::uint8_t* buf, int maxBytes, int waitMs);
    // Ends a takeBytesUnlessInterrupted() under way, or the next one when none is.
    void interrupt();

  private:
    int takeLocked(std::uint8_t* buf, int maxBytes);

    mutable std::mutex m_mutex;
    std::condition_variable m_fed;
    QStringList m_events;
    std::deque<std::uint8_t> m_pending;
    bool m_interrupted = false;
};

// A port that records every write and reads the fed bytes, waiting like the serial port's short
// read when there are none; readWaiting() waits as long as asked, or until interruptRead() or
// close(). Once closed it reads and writes nothing.
class RecordingPort : public Port {
  public:
    explicit RecordingPort(std::shared_ptr<TranscriptLine> line) : m_line(std::move(line)) {}

    // The last speed configure() took (0 before the first).
    std::uint32_t baud() const { return m_baud; }
    // How many readWaiting() calls have begun: once one has, the reader has found the line quiet.
    int waitingReads() const { return m_waitingReads; }
    // With true, readWaiting() waits for bytes or an interrupt only, however long it was asked
    // to wait: a reader that is not interrupted stays in its wait.
    void holdWaitingReads(bool hold) { m_holdWaits = hold; }

    bool isOpen() const override { return m_open; }
    int read(std::uint8_t* buf, int maxBytes) override;
    int readWaiting(std::uint8_t* buf, int maxBytes, int maxWaitMs) override;
    void interruptRead() override { m_line->interrupt(); }
    int write(const std::uint8_t* data, int length) override;
    bool configure(std::uint32_t baud) override;
    CommTimeouts timeouts() const override { return m_timeouts; }
    void setTimeouts(const CommTimeouts& timeouts) override { m_timeouts = timeouts; }
    void close() override {
        m_open = false;
        m_line->interrupt();
    }
    std::string device() const override { return "recording"; }
    std::string lastError() const override { return {}; }

  private:
    std::shared_ptr<TranscriptLine> m_line;
    std::atomic<bool> m_open{true};
    std::atomic<int> m_waitingReads{0};
    std::atomic<bool> m_holdWaits{false};
    std::uint32_t m_baud = 0;
    CommTimeouts m_timeouts = kShortReadTimeouts;
};

// Records writes and pauses for its lifetime: holds a link to the radio at radioAddress over a
// RecordingPort, and puts a pause recorder into SetPauseHook; the destructor takes the recorder
// out again. Typical use:
//     Transcript t;
//     RequestFreqAndMode(t.link());
//     QCOMPARE(t.events(), (QStringList{"FE FE 48 E0 03 FD", "P100", "FE FE 48 E0 04 FD"}));
class Transcript {
  public:
    explicit Transcript(std::uint8_t radioAddress = 0x48);
    ~Transcript();
    Transcript(const Transcript&) = delete;
    Transcript& operator=(const Transcript&) = delete;

    RadioLink& link() { return m_link; }
    // Puts a fresh recording port into the link (after something replaced or closed it).
    void installPort();
    // The recording port, or null once the link holds another one.
    RecordingPort* port() const;

    QStringList events() const { return m_line->events(); }
    // The events so far, leaving the record empty.
    QStringList take() { return m_line->take(); }
    void clear() { m_line->clear(); }

    // Bytes for read(), as hex text ("FE FE E0 48 FB FD") or as bytes.
    void feedHex(std::string_view hexText);
    void feedBytes(std::initializer_list<std::uint8_t> bytes);

    // "FE FE 48 E0 03 FD"
    static QString HexText(const std::uint8_t* data, int length);

  private:
    std::shared_ptr<TranscriptLine> m_line = std::make_shared<TranscriptLine>();
    RecordingPort* m_port = nullptr;
    RadioLink m_link;
};

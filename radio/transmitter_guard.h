// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>

class RadioLink;
struct RadioState;

// Keeps the transmitter within its rules: keyed only by a PTT frame the radio acknowledged or
// reported, unkeyed at once when asked from any thread, at the time limit, after a line that
// went while it transmitted, and when the worker ends. Owned and called by the radio worker.
class TransmitterGuard {
  public:
    using Clock = std::chrono::steady_clock;

    TransmitterGuard(RadioLink& link, RadioState& state) : m_link(link), m_state(state) {}

    // The PTT frame, no pause before it, then its read-back on a radio that reads it.
    void key(bool on);
    // Safe from any thread; tend() sends it.
    void requestOff() { m_offWanted = true; }
    // The operation after requestOff(): transmit off unless the urgent one went already and
    // nothing keyed the transmitter since.
    void finishOff();
    // Seconds a transmission may last (0: no limit). Safe from any thread.
    void setLimit(int seconds) { m_limitSec = seconds; }

    // Between operations and in their pauses: an urgent transmit off, the time limit. True
    // when the state has something new to publish.
    bool tend(Clock::time_point now);
    // The radio's answer to the PTT frame (FB or FA) and its PTT report.
    void answered(bool accepted);
    void reported(bool transmitting);
    // The line went: the state no longer says transmitting, and the first frame once it is
    // back is transmit off. True when the state changed.
    bool lineWent();
    void afterReopen();
    // The worker ends: off, whatever ran before.
    void atQuit();
    // The note serial of the last transmit off sent (0 before any).
    std::uint64_t offSerial() const { return m_offSerial; }

  private:
    void sendOff();
    bool asked() const;

    RadioLink& m_link;
    RadioState& m_state;
    // What the last PTT frame asked, until the radio answers it.
    std::optional<bool> m_pttAsked;
    std::uint64_t m_offSerial = 0;
    Clock::time_point m_transmittingSince{};
    bool m_offOnReopen = false;
    std::atomic<bool> m_offWanted{false};
    std::atomic<int> m_limitSec{180};
};

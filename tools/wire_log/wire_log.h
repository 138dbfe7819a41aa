// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The radio simulator's wire log (civ-sim --log FILE), as the tests and the bench read it. One
// line per event, written the moment it happens:
//   <usec> rx <hex bytes>   bytes the radio received: one frame up to its FD, or a fragment
//                           (bytes outside a frame, a frame cut short by a new preamble or left
//                           unfinished for 100 ms), logged when it is complete
//   <usec> tx <hex bytes>   a frame the radio sent (answer, report, or the bytes of one "raw"),
//                           logged once its last byte is written; the bus echo is not logged
//   <usec> ev <text>        anything else: "device opened", "device closed", "operator: dial 7.05",
//                           "lost, device closed: <hex>" for a frame sent while no client listens
// usec is the monotonic clock in microseconds (std::chrono::steady_clock's and QElapsedTimer's
// clock on Linux); hex bytes are upper case, one space apart: "FE FE 48 E0 03 FD".
struct WireEvent {
    enum class Kind { Received, Sent, Other };
    std::int64_t usec = 0;
    Kind kind = Kind::Other;
    std::vector<std::uint8_t> bytes; // rx and tx
    std::string text;                // ev
};

// One whole line of the log, without its newline. False for a line that is none of the three
// forms (an rx or tx line needs at least one byte, each two hex digits).
bool ParseWireLine(const std::string& line, WireEvent& event);

// The log read as it grows: each refresh() takes the whole lines added since the last one and
// leaves a line still being written for the next.
class WireLog {
  public:
    explicit WireLog(std::string path = {}) : m_path(std::move(path)) {}

    const std::vector<WireEvent>& refresh();
    const std::vector<WireEvent>& events() const { return m_events; }
    const std::string& path() const { return m_path; }

  private:
    std::string m_path;
    std::size_t m_offset = 0;
    std::string m_partial;
    std::vector<WireEvent> m_events;
};

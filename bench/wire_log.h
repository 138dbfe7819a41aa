#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One line of the simulator's wire log: "<usec> rx|tx <hex>" or "<usec> ev <text>".
struct WireEvent {
    enum class Kind { Received, Sent, Other };
    std::int64_t usec = 0;
    Kind kind = Kind::Other;
    std::vector<std::uint8_t> bytes; // rx and tx
    std::string text;                // ev
};

// The simulator's wire log read as it grows: each refresh() takes the whole lines added since.
class WireLog {
  public:
    explicit WireLog(std::string path) : m_path(std::move(path)) {}

    const std::vector<WireEvent>& refresh();
    const std::vector<WireEvent>& events() const { return m_events; }
    const std::string& path() const { return m_path; }

  private:
    std::string m_path;
    std::size_t m_offset = 0;
    std::string m_partial;
    std::vector<WireEvent> m_events;
};

// "FE FE 48 E0 07 00 FD" for the bytes.
std::string HexText(const std::vector<std::uint8_t>& bytes);
// A frame's frequency bytes (five packed-BCD pairs, least significant first) in Hz, read here
// without the program's own codec so that the bench checks it rather than mirroring it.
std::int64_t FrequencyHzOfReport(const std::vector<std::uint8_t>& frame);

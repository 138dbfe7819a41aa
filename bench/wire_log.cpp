/*
 * Turns a growing text log into events and reads values out of their bytes. Each refresh() reopens
 * the file, reads from the stored offset to the end, and splits the carried-over tail plus the new
 * text into lines for ParseLine. The two functions at the end work on plain byte vectors, whether
 * or not those came from a log.
 */
#include "bench/wire_log.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

bool ParseLine(const std::string& line, WireEvent& event) {
    std::istringstream in(line);
    std::string kind;
    if (!(in >> event.usec >> kind)) {
        return false;
    }
    if (kind == "rx" || kind == "tx") {
        event.kind = kind == "rx" ? WireEvent::Kind::Received : WireEvent::Kind::Sent;
        std::string hex;
        while (in >> hex) {
            event.bytes.push_back(static_cast<std::uint8_t>(std::stoul(hex, nullptr, 16)));
        }
        return true;
    }
    event.kind = WireEvent::Kind::Other;
    std::getline(in >> std::ws, event.text);
    return true;
}

} // namespace

const std::vector<WireEvent>& WireLog::refresh() {
    // Binary mode keeps m_offset, a count of characters read, equal to a byte position in the
    // file.
    std::ifstream file(m_path, std::ios::binary);
    if (!file) {
        return m_events;
    }
    file.seekg(static_cast<std::streamoff>(m_offset));
    std::string chunk((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    m_offset += chunk.size();
    m_partial += chunk;
    std::size_t start = 0;
    for (std::size_t end; (end = m_partial.find('\n', start)) != std::string::npos;
         start = end + 1) {
        WireEvent event;
        if (ParseLine(m_partial.substr(start, end - start), event)) {
            m_events.push_back(std::move(event));
        }
    }
    // An unterminated last line stays here for the next refresh() to complete, since m_offset is
    // already past it.
    m_partial.erase(0, start);
    return m_events;
}

std::string HexText(const std::vector<std::uint8_t>& bytes) {
    std::string text;
    char pair[4];
    for (std::uint8_t b : bytes) {
        std::snprintf(pair, sizeof pair, "%02X", b);
        if (!text.empty()) {
            text += ' ';
        }
        text += pair;
    }
    return text;
}

std::int64_t FrequencyHzOfReport(const std::vector<std::uint8_t>& frame) {
    // FE FE to from cmd f0 f1 f2 f3 f4 FD: f0 holds 10 Hz and 1 Hz.
    if (frame.size() < 11) {
        return -1;
    }
    std::int64_t hz = 0;
    // Most significant pair first: 00 50 62 45 01 gives 1, 145, 14562, 1456250, then 145625000.
    for (int i = 9; i >= 5; --i) {
        const std::uint8_t b = frame[static_cast<std::size_t>(i)];
        hz = hz * 100 + (b >> 4) * 10 + (b & 0x0F);
    }
    return hz;
}

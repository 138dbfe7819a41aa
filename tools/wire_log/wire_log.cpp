// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/wire_log/wire_log.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

bool ParseHexByte(const std::string& token, std::uint8_t& byte) {
    const char* end = token.data() + token.size();
    const auto [stop, error] = std::from_chars(token.data(), end, byte, 16);
    return token.size() == 2 && error == std::errc() && stop == end;
}

} // namespace

bool ParseWireLine(const std::string& line, WireEvent& event) {
    std::istringstream in(line);
    std::string kind;
    if (!(in >> event.usec >> kind)) {
        return false;
    }
    if (kind == "rx" || kind == "tx") {
        event.kind = kind == "rx" ? WireEvent::Kind::Received : WireEvent::Kind::Sent;
        event.bytes.clear();
        std::string hex;
        while (in >> hex) {
            std::uint8_t byte = 0;
            if (!ParseHexByte(hex, byte)) {
                return false;
            }
            event.bytes.push_back(byte);
        }
        return !event.bytes.empty();
    }
    if (kind != "ev") {
        return false;
    }
    event.kind = WireEvent::Kind::Other;
    std::getline(in >> std::ws, event.text);
    return true;
}

const std::vector<WireEvent>& WireLog::refresh() {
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
        if (ParseWireLine(m_partial.substr(start, end - start), event)) {
            m_events.push_back(std::move(event));
        }
    }
    m_partial.erase(0, start);
    return m_events;
}

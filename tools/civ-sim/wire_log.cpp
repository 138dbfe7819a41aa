// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/civ-sim/wire_log.h"
#include "tools/civ-sim/write_all.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace civsim {

WireLog::~WireLog() {
    if (m_fd > 2)
        ::close(m_fd);
}

bool WireLog::open(const std::string& path, std::string& error) {
    if (path == "-") {
        m_fd = 2;
        return true;
    }
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot write the log " + path + ": " + std::strerror(errno);
        return false;
    }
    m_fd = fd;
    return true;
}

void WireLog::received(Nanos at, const Bytes& bytes) {
    writeLine(at, "rx", toHex(bytes));
}

void WireLog::sent(Nanos at, const Bytes& bytes) {
    writeLine(at, "tx", toHex(bytes));
}

void WireLog::event(Nanos at, std::string_view text) {
    writeLine(at, "ev", text);
}

void WireLog::writeLine(Nanos at, std::string_view kind, std::string_view text) {
    std::string line = std::to_string(at / 1000);
    line += ' ';
    line += kind;
    line += ' ';
    line += text;
    line += '\n';
    if (m_fd < 0)
        return;
    // One write per line keeps lines whole for a reader polling the file.
    WriteAll(m_fd, line.data(), line.size());
}

} // namespace civsim

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tools/civ-sim/clock.h"
#include "tools/civ-sim/hex.h"

#include <string>
#include <string_view>

namespace civsim {

// One line per frame on the wire, written at once so that a reader polling the file sees it:
//   <microseconds> rx FE FE 48 E0 03 FD     received by the radio
//   <microseconds> tx FE FE E0 48 03 ... FD sent by the radio
//   <microseconds> ev <text>                something else that happened on the line
class WireLog {
  public:
    WireLog() = default;
    ~WireLog();
    WireLog(const WireLog&) = delete;
    WireLog& operator=(const WireLog&) = delete;

    // Until opened the log goes nowhere; the path "-" is standard error.
    bool open(const std::string& path, std::string& error);

    void received(Nanos at, const Bytes& bytes);
    void sent(Nanos at, const Bytes& bytes);
    void event(Nanos at, std::string_view text);

  private:
    void writeLine(Nanos at, std::string_view kind, std::string_view text);

    int m_fd = -1;
};

} // namespace civsim

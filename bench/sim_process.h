// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "bench/child_process.h"
#include "tools/wire_log/wire_log.h"

#include <string>
#include <vector>

// The radio simulator (tools/civ-sim) as the bench's radio: a pty device, every byte it sends
// paced at the line speed, its wire log in a file, operator commands on its standard input.
class SimProcess {
  public:
    // extraArgs go to the simulator as they stand ("--link", path; "--transceive", "off").
    SimProcess(std::string simPath, std::string logPath, long baud,
               std::vector<std::string> extraArgs = {});
    ~SimProcess();
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    // Starts it and waits for the device line.
    bool start(std::string& error);
    const std::string& device() const { return m_device; }
    WireLog& log() { return m_log; }
    pid_t pid() const { return m_process.pid(); }

    // One operator command; returns its one-line answer ("ok"), empty when none came in 5 s.
    std::string command(const std::string& line);
    void stop();

  private:
    std::string m_simPath;
    long m_baud;
    std::vector<std::string> m_extraArgs;
    ChildProcess m_process;
    WireLog m_log;
    std::string m_device;
};

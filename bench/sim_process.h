#pragma once

#include "bench/child_process.h"
#include "tools/wire_log/wire_log.h"

#include <string>

// The radio simulator (tools/civ-sim) as the bench's radio: a pty device, every byte it sends
// paced at the line speed, its wire log in a file, operator commands on its standard input.
class SimProcess {
  public:
    SimProcess(std::string simPath, std::string logPath, long baud);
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
    ChildProcess m_process;
    WireLog m_log;
    std::string m_device;
};

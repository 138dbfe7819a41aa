// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

// A program started by the bench, with pipes to its standard input and output. The time just
// before the exec is kept, on the monotonic clock, for the start-up measurement.
class ChildProcess {
  public:
    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // argv[0] is the program's path. extraEnv entries ("NAME=value") are added to or replace
    // this process's environment; an empty workDir keeps the current directory, an empty
    // errorPath this process's standard error.
    bool start(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv,
               const std::string& workDir, const std::string& errorPath, std::string& error);

    pid_t pid() const { return m_pid; }
    std::int64_t spawnNanos() const { return m_spawnNanos; }
    bool running();

    bool writeLine(const std::string& line);
    // The next line of its output without the newline; false when none came in time.
    bool readLine(std::string& line, int timeoutMs);
    // Ends its standard input (a simulator with --quit-on-eof then quits).
    void closeInput();
    // Waits up to graceMs for it to end by itself, then sends SIGTERM, then SIGKILL.
    int stop(int graceMs);

  private:
    pid_t m_pid = -1;
    int m_in = -1;
    int m_out = -1;
    std::int64_t m_spawnNanos = 0;
    std::string m_buffer;
    int m_status = 0;
};

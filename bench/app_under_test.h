// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "bench/bench_options.h"
#include "bench/child_process.h"
#include "bench/sim_process.h"

#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// A program that starts the way orvex3 starts, run in a process of its own against a fresh
// simulator: a throw-away settings store whose saved port (COM5) is the simulator's device at
// the line speed with the IC-706 at 48, so the connection succeeds without the Set Serial Port
// dialog, and a throw-away working directory for "freqs.txt".
class AppUnderTest {
  public:
    // pollMs above 0 saves polling on at that interval; simArgs go to the simulator.
    AppUnderTest(const BenchOptions& options, std::vector<std::string> argv, int pollMs = 0,
                 std::vector<std::string> simArgs = {});
    ~AppUnderTest();
    AppUnderTest(const AppUnderTest&) = delete;
    AppUnderTest& operator=(const AppUnderTest&) = delete;

    // Another radio than the IC-706 at 19200 baud: the Set Serial Port dialog's row, the line
    // speed (the simulator's too) and more lines for the [OrvexRadioCntl] section ("meters=1").
    void useRadio(std::string row, long baud, std::string extraSettings = {});

    bool start(std::string& error);
    SimProcess& sim() { return *m_sim; }
    ChildProcess& process() { return m_process; }
    // Polls the wire log (every millisecond) until done holds or timeoutMs has passed.
    bool waitForLog(const std::function<bool(const std::vector<WireEvent>&)>& done, int timeoutMs);
    void stop();

  private:
    bool writeSettings(std::string& error);

    BenchOptions m_options;
    std::vector<std::string> m_argv;
    int m_pollMs = 0;
    std::vector<std::string> m_simArgs;
    std::string m_radioRow = "48   -   IC-706";
    long m_baud;
    std::string m_extraSettings;
    QTemporaryDir m_dir;
    std::unique_ptr<SimProcess> m_sim;
    ChildProcess m_process;
};

// Index of the first frame the radio received with exactly these bytes, at or after from; -1.
long IndexOfReceived(const std::vector<WireEvent>& events, const std::vector<std::uint8_t>& bytes,
                     std::size_t from = 0);

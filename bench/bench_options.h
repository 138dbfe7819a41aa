// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

// What a bench run does; every count and length can be changed on the command line.
struct BenchOptions {
    std::string simPath;
    std::string appPath;
    std::string selfPath; // this executable, run again for the start-up child
    long baud = 19200;
    int reports = 1000;
    int reportGapMinMs = 20;
    int reportGapMaxMs = 60;
    std::uint32_t seed = 8;
    int floodSeconds = 10;
    int idleSeconds = 10;
    int pacingRounds = 10;
    int stallRounds = 10;
    int startupRuns = 10;
    int replugRounds = 10;
    int scopeSeconds = 60;
    int streamSeconds = 600; // the real program streaming sweeps, for its CPU and memory
    std::string only;        // comma-separated measurement names; empty runs all
    bool markdown = false;
    std::string pacingDump; // a CSV of every frame of the pacing run, for a closer look
};

// Ten bits a byte on the line: start, eight data bits, stop.
inline double WireMillis(std::size_t bytes, long baud) {
    return static_cast<double>(bytes) * 10.0 * 1000.0 / static_cast<double>(baud);
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <sys/types.h>

// What Linux tells about a running process at one moment: CPU time (from its CPU clock, and
// utime + stime of /proc/PID/stat), context switches summed over its threads (each voluntary
// switch is one sleep, so one wake-up), and resident memory.
struct ProcessSample {
    struct Thread {
        std::string name;
        long switches = 0; // voluntary + involuntary
    };

    bool valid = false;
    std::int64_t wallNanos = 0;
    std::int64_t cpuNanos = 0;
    long statTicks = 0;
    long voluntarySwitches = 0;
    long involuntarySwitches = 0;
    long rssKiB = 0;
    std::map<int, Thread> threads;
};

ProcessSample SampleProcess(pid_t pid);
// Clock ticks per second of the /proc/PID/stat times.
long TicksPerSecond();

// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/process_sample.h"

#include "bench/bench_clock.h"

#include <ctime>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

// "Name:\tvalue" lines of /proc/.../status.
long StatusField(const std::string& path, const std::string& field) {
    // If the file cannot be opened the first getline fails and the result is 0, the same as for a
    // field that is absent.
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        // Matching from the line's start, colon included, keeps voluntary_ctxt_switches from
        // matching the nonvoluntary line. stol skips the tab and stops before a unit such as kB.
        if (line.compare(0, field.size() + 1, field + ":") == 0) {
            return std::stol(line.substr(field.size() + 1));
        }
    }
    return 0;
}

// utime + stime: fields 14 and 15, counted after the command name's closing parenthesis.
long StatTicks(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The command name may itself hold spaces and parentheses, so the last one is searched for.
    const auto close = text.rfind(')');
    if (close == std::string::npos) {
        return 0;
    }
    // Skips the parenthesis and the space after it; the next word is field 3, where index starts.
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    long utime = 0;
    long stime = 0;
    for (int index = 3; fields >> field; ++index) {
        if (index == 14) {
            utime = std::stol(field);
        } else if (index == 15) {
            stime = std::stol(field);
            break;
        }
    }
    return utime + stime;
}

// Returns -1 when the clock cannot be read, which leaves the sample invalid.
std::int64_t CpuClockNanos(pid_t pid) {
    clockid_t clock{};
    timespec ts{};
    const bool self = pid == ::getpid();
    if (self) {
        clock = CLOCK_PROCESS_CPUTIME_ID;
    } else if (::clock_getcpuclockid(pid, &clock) != 0) {
        return -1;
    }
    if (::clock_gettime(clock, &ts) != 0) {
        return -1;
    }
    return static_cast<std::int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

} // namespace

long TicksPerSecond() {
    return ::sysconf(_SC_CLK_TCK);
}

ProcessSample SampleProcess(pid_t pid) {
    ProcessSample sample;
    const std::string base = "/proc/" + std::to_string(pid);
    // Wall and CPU time are read together, before the slower walk through /proc, so that the
    // difference of two samples gives a true share.
    sample.wallNanos = NowNanos();
    sample.cpuNanos = CpuClockNanos(pid);
    sample.statTicks = StatTicks(pid);
    sample.rssKiB = StatusField(base + "/status", "VmRSS");
    DIR* tasks = ::opendir((base + "/task").c_str());
    if (tasks == nullptr) {
        return sample;
    }
    while (const dirent* entry = ::readdir(tasks)) {
        if (entry->d_name[0] == '.') {
            continue;
        }
        // A thread may end during the walk; it then counts 0 switches and has an empty name.
        const std::string task = base + "/task/" + entry->d_name;
        const long voluntary = StatusField(task + "/status", "voluntary_ctxt_switches");
        const long involuntary = StatusField(task + "/status", "nonvoluntary_ctxt_switches");
        sample.voluntarySwitches += voluntary;
        sample.involuntarySwitches += involuntary;
        ProcessSample::Thread thread;
        std::ifstream comm(task + "/comm");
        std::getline(comm, thread.name);
        thread.switches = voluntary + involuntary;
        sample.threads[std::stoi(entry->d_name)] = thread;
    }
    ::closedir(tasks);
    sample.valid = sample.cpuNanos >= 0;
    return sample;
}

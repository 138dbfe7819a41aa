// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/app_under_test.h"
#include "bench/bench_clock.h"
#include "bench/measurements.h"
#include "bench/process_sample.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

namespace {

// Measures orvex3 as a separate process on a simulated radio: its start-up times, then its CPU
// use, wake-ups and memory when idle and under a flood of reports. AppUnderTest provides the
// process and the simulator, whose log of wire events shows how far the program has come;
// FindOpening and ReportsSent search that log. Results go as rows into the caller's table, and a
// program that does not get through its opening leaves a row with the reason. Start-up takes a new
// process for each run, while idle and flood share one.
const std::vector<std::uint8_t> kSelectVfoA{0xFE, 0xFE, 0x48, 0xE0, 0x07, 0x00, 0xFD};
const std::vector<std::uint8_t> kReadMode{0xFE, 0xFE, 0x48, 0xE0, 0x04, 0xFD};
// Sent by the radio at 48 to 00, which is every station, so the addresses are not those of the two
// frames above. ReportsSent compares this beginning only, and what follows it may vary.
const std::vector<std::uint8_t> kReportPrefix{0xFE, 0xFE, 0x00, 0x48, 0x00};
constexpr std::size_t kReportBytes = 11;
constexpr int kStartTimeoutMs = 10000;
// Fonts, the first paints and the opening's answers are done well within this.
constexpr int kAfterOpeningMs = 1000;

// The start is in nanoseconds and the log's stamps are in microseconds: 5000 ns and 2005 us are
// 2.0 ms apart. Both must come from the same clock.
double MillisBetween(std::int64_t fromNanos, std::int64_t usec) {
    return static_cast<double>(usec * kNanosPerMicro - fromNanos) / kNanosPerMilli;
}

// The opening's VFO A frame and the read-mode frame after it, which ends the opening (the
// probe's own read-mode frame comes before the VFO A frame).
struct Opening {
    // -1 means not seen yet. readMode is searched for only once vfoA is found, so a readMode of 0
    // or more vouches for both, and the waits test it alone.
    long vfoA = -1;
    long readMode = -1;
};

Opening FindOpening(const std::vector<WireEvent>& events) {
    Opening opening;
    opening.vfoA = IndexOfReceived(events, kSelectVfoA);
    if (opening.vfoA >= 0) {
        opening.readMode =
            IndexOfReceived(events, kReadMode, static_cast<std::size_t>(opening.vfoA));
    }
    return opening;
}

std::size_t ReportsSent(const std::vector<WireEvent>& events, std::size_t from) {
    std::size_t count = 0;
    for (std::size_t i = from; i < events.size(); ++i) {
        const WireEvent& e = events[i];
        // Adds 0 or 1 for each event. The size test must stand before std::equal, which would read
        // past the end of a shorter event.
        count += e.kind == WireEvent::Kind::Sent && e.bytes.size() >= kReportPrefix.size() &&
                 std::equal(kReportPrefix.begin(), kReportPrefix.end(), e.bytes.begin());
    }
    return count;
}

std::string TopWakers(const ProcessSample& before, const ProcessSample& after, double seconds) {
    std::vector<std::pair<double, std::string>> rates;
    // Goes by the threads of the later sample: one that started in between counts from 0, and one
    // that has ended is left out.
    for (const auto& [tid, thread] : after.threads) {
        const auto was = before.threads.find(tid);
        const long earlier = was == before.threads.end() ? 0 : was->second.switches;
        const double rate = static_cast<double>(thread.switches - earlier) / seconds;
        if (rate > 0) {
            // The label relies on the main thread being the first entry of the later sample.
            rates.emplace_back(rate, thread.name + (tid == after.threads.begin()->first
                                                        ? " (main)"
                                                        : " " + std::to_string(tid)));
        }
    }
    // Sorting through reverse iterators puts the highest rate first, so the loop below takes the
    // four busiest threads.
    std::sort(rates.rbegin(), rates.rend());
    std::string text;
    char item[96];
    for (std::size_t i = 0; i < rates.size() && i < 4; ++i) {
        std::snprintf(item, sizeof item, "%s%s %.0f/s", text.empty() ? "" : ", ",
                      rates[i].second.c_str(), rates[i].first);
        text += item;
    }
    return text;
}

} // namespace

// Runs two series, orvex3 itself and then a bench child. A failure in the first gives up with a
// single row and no figures; one in the second ends that series but keeps the child times already
// taken, and the result is true if there is at least one.
bool MeasureStartup(const BenchOptions& options, ResultTable& table) {
    std::vector<double> toVfoA;
    std::vector<double> toOpeningEnd;
    std::vector<double> rss;
    std::string failure;
    for (int run = 0; run < options.startupRuns; ++run) {
        AppUnderTest app(options, {options.appPath});
        std::string error;
        Opening opening;
        // The predicate writes opening, so after a successful wait it holds the indices that ended
        // the wait.
        if (!app.start(error) || !app.waitForLog(
                                     [&](const std::vector<WireEvent>& events) {
                                         opening = FindOpening(events);
                                         return opening.readMode >= 0;
                                     },
                                     kStartTimeoutMs)) {
            // An empty error means that the wait ran out rather than that the start failed. The
            // text spells out kStartTimeoutMs and has to change with it.
            failure = error.empty() ? "orvex3 sent no opening within 10 s" : error;
            break;
        }
        const auto& events = app.sim().log().events();
        const std::int64_t exec = app.process().spawnNanos();
        toVfoA.push_back(MillisBetween(exec, events[static_cast<std::size_t>(opening.vfoA)].usec));
        toOpeningEnd.push_back(
            MillisBetween(exec, events[static_cast<std::size_t>(opening.readMode)].usec));
        std::this_thread::sleep_for(std::chrono::milliseconds(kAfterOpeningMs));
        rss.push_back(static_cast<double>(SampleProcess(app.process().pid()).rssKiB) / 1024.0);
    }
    if (!failure.empty()) {
        table.add(NotRunRow("startup_to_first_frame_ms", "start-up: exec to 07 00", failure));
        return false;
    }

    // The same start-up in a bench child, whose window says when it first paints.
    std::vector<double> toShown;
    for (int run = 0; run < options.startupRuns; ++run) {
        AppUnderTest child(options, {options.selfPath, "--startup-child"});
        std::string error;
        std::string line;
        if (!child.start(error) || !child.process().readLine(line, kStartTimeoutMs) ||
            line.rfind("shown ", 0) != 0) {
            failure = error.empty() ? "the start-up child did not report its window" : error;
            break;
        }
        // Skips the six characters of "shown ". The number must be in nanoseconds on the clock of
        // spawnNanos, as the two are subtracted next.
        const std::int64_t shownNanos = std::stoll(line.substr(6));
        toShown.push_back(static_cast<double>(shownNanos - child.process().spawnNanos()) /
                          kNanosPerMilli);
    }

    BenchRow first = DistributionRow("startup_to_first_frame_ms",
                                     "start-up: exec to 07 00 on the wire (ms)", toVfoA);
    first.note = "orvex3 itself; the program's pauses before it: 100 + 50 ms in the probe, 20 ms "
                 "before the frame";
    table.add(first);
    BenchRow opened = DistributionRow("startup_to_opening_end_ms",
                                      "start-up: exec to the opening's 04 (ms)", toOpeningEnd);
    opened.note = "orvex3 itself: the last frame of the opening, after which the window is shown";
    table.add(opened);
    if (toShown.empty()) {
        table.add(
            NotRunRow("startup_to_window_shown_ms", "start-up: exec to window shown", failure));
    } else {
        BenchRow shown = DistributionRow("startup_to_window_shown_ms",
                                         "start-up: exec to window shown (ms)", toShown);
        shown.note = "orvex3's start-up code in a bench child, to the window's first paint event";
        shown.subject = "bench child";
        table.add(shown);
    }
    BenchRow memory = DistributionRow("startup_rss_mib", "start-up: resident memory (MiB)", rss);
    memory.note = "VmRSS of orvex3 1 s after its opening";
    table.add(memory);
    return !toShown.empty();
}

// The idle stretch has to come before the flood, because both use the same process and its idle
// figures must not include the flood's work.
bool MeasureIdleAndFlood(const BenchOptions& options, ResultTable& table) {
    AppUnderTest app(options, {options.appPath});
    std::string error;
    if (!app.start(error) ||
        !app.waitForLog(
            [](const std::vector<WireEvent>& events) { return FindOpening(events).readMode >= 0; },
            kStartTimeoutMs)) {
        table.add(NotRunRow("idle_cpu_percent", "idle: CPU", error.empty() ? "no opening" : error));
        return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(kAfterOpeningMs));
    const pid_t pid = app.process().pid();

    // The figures are differences between two samples, so the work of the start-up does not count.
    // The time between them is taken from the samples too, since a sleep may last longer than
    // asked.
    const ProcessSample idleStart = SampleProcess(pid);
    std::this_thread::sleep_for(std::chrono::seconds(options.idleSeconds));
    const ProcessSample idleEnd = SampleProcess(pid);
    const double idleWall = static_cast<double>(idleEnd.wallNanos - idleStart.wallNanos);
    const double idleSeconds = idleWall / 1e9;
    // CPU time as a share of elapsed time: 30 ms of CPU in 10 s are 0.3 %, which meets the target.
    const double idleCpu =
        100.0 * static_cast<double>(idleEnd.cpuNanos - idleStart.cpuNanos) / idleWall;
    // The same share from the tick counters, as a cross-check for the note only: 3 ticks at 100
    // ticks/s over 10 s are 0.3 % as well.
    const double statCpu = 100.0 * static_cast<double>(idleEnd.statTicks - idleStart.statTicks) /
                           static_cast<double>(TicksPerSecond()) / idleSeconds;
    const long switches = (idleEnd.voluntarySwitches + idleEnd.involuntarySwitches) -
                          (idleStart.voluntarySwitches + idleStart.involuntarySwitches);

    BenchRow cpu = ValueRow("idle_cpu_percent", "idle: CPU, % of one core", idleCpu,
                            static_cast<std::size_t>(std::lround(idleSeconds)));
    cpu.target = "< 0.5";
    // A sample that is not valid cannot meet the target, however low its figure. The limit is
    // written out in the target text above too.
    cpu.met = idleEnd.valid && idleStart.valid && idleCpu < 0.5;
    char note[256];
    std::snprintf(note, sizeof note,
                  "orvex3 open on the silent radio for %.1f s (n = seconds); process CPU clock; "
                  "utime + stime of /proc/PID/stat give %.2f %% at %ld ticks/s",
                  idleSeconds, statCpu, TicksPerSecond());
    cpu.note = note;
    table.add(cpu);

    BenchRow wakeups = ValueRow("idle_wakeups_per_s", "idle: wake-ups per second",
                                static_cast<double>(switches) / idleSeconds,
                                static_cast<std::size_t>(std::lround(idleSeconds)));
    wakeups.note = "context switches of all threads (voluntary + involuntary): " +
                   TopWakers(idleStart, idleEnd, idleSeconds);
    table.add(wakeups);

    // Uses the sample from before the idle stretch, so the figure is the memory left by the
    // start-up alone.
    table.add(ValueRow("idle_rss_mib", "idle: resident memory after start-up (MiB)",
                       static_cast<double>(idleStart.rssKiB) / 1024.0, 1));

    // Then the flood, on the same process.
    const auto count = static_cast<std::size_t>(
        std::lround(options.floodSeconds * 1000.0 / WireMillis(kReportBytes, options.baud)));
    // ReportsSent counts from this position, so reports logged before the command are not taken
    // for the flood's.
    const std::size_t logStart = app.sim().log().refresh().size();
    const ProcessSample floodStart = SampleProcess(pid);
    // count is the flood's length divided by the time one report takes on the line: at 5 ms each,
    // 10 s make 2000 reports.
    app.sim().command("flood " + std::to_string(count));
    // Waits up to twice the flood's length plus 5 s, so 25 s for a flood of 10 s. Running out does
    // not end the measurement; the row's note says so instead.
    const bool sent = app.waitForLog(
        [&](const std::vector<WireEvent>& events) {
            return ReportsSent(events, logStart) >= count;
        },
        options.floodSeconds * 2000 + 5000);
    // The last report's display comes a moment after its last byte.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const ProcessSample floodEnd = SampleProcess(pid);
    const double floodWall = static_cast<double>(floodEnd.wallNanos - floodStart.wallNanos);
    BenchRow floodCpu = ValueRow(
        "flood_cpu_percent", "flood: CPU, % of one core (orvex3)",
        100.0 * static_cast<double>(floodEnd.cpuNanos - floodStart.cpuNanos) / floodWall, count);
    std::snprintf(note, sizeof note, "%zu reports in %.1f s%s", count, floodWall / 1e9,
                  sent ? "" : " (the simulator did not send them all)");
    floodCpu.note = note;
    table.add(floodCpu);

    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    // Takes a new sample after the pause instead of using floodEnd, which was taken right after
    // the last report.
    table.add(ValueRow("flood_rss_mib", "flood: resident memory after it (MiB)",
                       static_cast<double>(SampleProcess(pid).rssKiB) / 1024.0, 1));
    // True means that the measurements were made; a missed CPU target or a flood cut short shows
    // only in the rows.
    return true;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/app_under_test.h"
#include "bench/bench_clock.h"
#include "bench/measurements.h"
#include "bench/process_sample.h"
#include "bench/window_rig.h"

#include "platform/settings.h"
#include "radio/radio_session.h"
#include "scope/scope_view.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <thread>

// The simulator's IC-7300 at 115200 baud streaming its sweeps to the window with the scope shown,
// end to end: first a window in the bench's process, whose paints it can time, then the real
// program over a long run for its CPU and memory.

namespace {

constexpr int kStartTimeoutMs = 10000;
// Memory is first read after a tenth of the run (at least 5 s), once the backing store, the
// waterfall's image and the allocator have settled.
constexpr int kShortestWarmUpSeconds = 5;
const std::string kSweepEvent = "scope sweep ";
constexpr std::int64_t kTailNanos = 100'000'000;

// The sweeps the simulator finished sending, by their number, at the time of their last byte.
std::map<long, std::int64_t> SweepsSent(const std::vector<WireEvent>& events) {
    std::map<long, std::int64_t> sent;
    for (const WireEvent& e : events)
        if (e.kind == WireEvent::Kind::Other && e.text.rfind(kSweepEvent, 0) == 0)
            sent[std::atol(e.text.c_str() + kSweepEvent.size())] = e.usec * kNanosPerMicro;
    return sent;
}

bool MeasureStreamInWindow(const BenchOptions& options, ResultTable& table) {
    WriteProfileInt(kSettingsSection, "meters", 0);
    WriteProfileInt(kSettingsSection, "scope", 1);
    WindowRig rig(options);
    rig.useIc7300();
    std::string error;
    const bool opened = rig.open(error);
    WriteProfileInt(kSettingsSection, "scope", 0);
    if (!opened) {
        table.add(NotRunRow("stream_drawn_per_s", "scope stream in the window", error));
        return false;
    }
    // The view's sweep n on screen at this moment.
    std::vector<std::int64_t> paintedAt;
    paintedAt.reserve(std::size_t(options.scopeSeconds) * 25);
    quint64 received = 0;
    QObject::connect(&rig.session(), &RadioSession::sweepShown, &rig.window(), [&] { ++received; });
    QObject::connect(&rig.window().scopeView(), &ScopeView::sweepPainted, &rig.window(),
                     [&](quint64 newest) {
                         const std::int64_t now = NowNanos();
                         while (paintedAt.size() < newest)
                             paintedAt.push_back(now);
                     });
    // The simulator numbers its sweeps from the first after the scope's switches, as the view
    // numbers those it was given: sweep n of the one is sweep n of the other while none goes
    // missing (a missing one shifts the rest a sweep late, and is counted below).
    const std::size_t from = rig.log().refresh().size();
    const quint64 receivedBefore = received;
    WindowRig::Settle(options.scopeSeconds * 1000);
    const std::int64_t hiddenAt = NowNanos();
    const quint64 receivedInRun = received - receivedBefore;
    // Hidden: the data output goes off.
    rig.window().ToggleScope();
    WindowRig::Settle(500);

    const auto& events = rig.log().refresh();
    std::map<long, std::int64_t> sent =
        SweepsSent(std::vector<WireEvent>(events.begin() + long(from), events.end()));
    // Sweeps that ended within the last 100 ms before the scope was hidden may not be on screen.
    std::erase_if(sent, [&](const auto& sweep) { return sweep.second > hiddenAt - kTailNanos; });
    if (sent.size() < 2) {
        table.add(NotRunRow("stream_drawn_per_s", "scope stream in the window",
                            "the simulator sent no sweeps"));
        return false;
    }
    const double seconds = double(sent.rbegin()->second - sent.begin()->second) / 1e9;
    std::vector<double> toScreen;
    for (const auto& [number, lastByte] : sent) {
        if (number >= 1 && std::size_t(number) <= paintedAt.size())
            toScreen.push_back(double(paintedAt[std::size_t(number - 1)] - lastByte) /
                               kNanosPerMilli);
    }
    const std::size_t drawn = toScreen.size();

    table.add(ValueRow("stream_sent_per_s", "scope stream: sweeps sent by the radio per second",
                       double(sent.size() - 1) / seconds, sent.size()));
    BenchRow drawnRow =
        ValueRow("stream_drawn_per_s", "scope stream: sweeps drawn per second",
                 double(drawn) / double(sent.size()) * double(sent.size() - 1) / seconds, drawn);
    char note[300];
    std::snprintf(note, sizeof note,
                  "IC-7300 at 115200 for %d s: %zu sweeps sent, %llu received by the window, "
                  "%zu of them drawn; through the worker, the session and the window's view",
                  options.scopeSeconds, sent.size(), static_cast<unsigned long long>(receivedInRun),
                  drawn);
    drawnRow.note = note;
    table.add(drawnRow);
    BenchRow lost = ValueRow("stream_not_drawn", "scope stream: sweeps sent but never drawn",
                             double(sent.size()) - double(drawn), sent.size());
    lost.target = "0";
    lost.met = drawn == sent.size() && receivedInRun >= sent.size();
    table.add(lost);
    BenchRow latency = DistributionRow(
        "stream_to_screen_ms", "scope stream: sweep's last byte to its paint (ms)", toScreen);
    latency.target = "p99 < 16.7 (one frame at 60 Hz)";
    latency.met = latency.stats && latency.stats->p99 < 16.7;
    latency.note = "from the simulator's log of the sweep's last frame to the end of the paint "
                   "that shows it";
    table.add(latency);
    return true;
}

bool MeasureStreamInProgram(const BenchOptions& options, ResultTable& table) {
    AppUnderTest app(options, {options.appPath}, 0, {"--model", "IC-7300", "--no-echo"});
    app.useRadio("94   -   IC-7300", kIc7300Baud, "meters=0\nscope=1\n");
    std::string error;
    const auto streaming = [](const std::vector<WireEvent>& events) {
        return !SweepsSent(events).empty();
    };
    if (!app.start(error) || !app.waitForLog(streaming, kStartTimeoutMs)) {
        table.add(NotRunRow("stream_cpu_percent", "scope stream: the program's CPU",
                            error.empty() ? "no sweep came" : error));
        return false;
    }
    const pid_t pid = app.process().pid();
    const int warmUpSeconds = std::max(kShortestWarmUpSeconds, options.streamSeconds / 10);
    std::this_thread::sleep_for(std::chrono::seconds(warmUpSeconds));
    const std::size_t from = app.sim().log().refresh().size();
    const ProcessSample warm = SampleProcess(pid);
    std::this_thread::sleep_for(std::chrono::seconds(options.streamSeconds - warmUpSeconds));
    const ProcessSample end = SampleProcess(pid);
    const auto& events = app.sim().log().refresh();
    const std::vector<WireEvent> run(events.begin() + long(from), events.end());
    const std::size_t sweeps = SweepsSent(run).size();
    const double seconds = double(end.wallNanos - warm.wallNanos) / 1e9;

    const double cpuShare =
        100.0 * double(end.cpuNanos - warm.cpuNanos) / double(end.wallNanos - warm.wallNanos);
    BenchRow cpu =
        ValueRow("stream_cpu_percent", "scope stream: CPU, % of one core", cpuShare, sweeps);
    cpu.target = "< 5";
    cpu.met = cpuShare < 5;
    char note[300];
    std::snprintf(note, sizeof note,
                  "the program's process over %.0f s after %d s of warm-up, %.1f sweeps/s "
                  "streaming (IC-7300, 115200, scope shown from its setting, meters off)",
                  seconds, warmUpSeconds, double(sweeps) / seconds);
    cpu.note = note;
    table.add(cpu);
    BenchRow memory =
        ValueRow("stream_rss_growth_kib", "scope stream: resident memory growth (KiB)",
                 double(end.rssKiB - warm.rssKiB), sweeps);
    std::snprintf(note, sizeof note, "%ld KiB after %d s, %ld KiB after %d s", warm.rssKiB,
                  warmUpSeconds, end.rssKiB, options.streamSeconds);
    memory.note = note;
    memory.target = "0 (unchanged)";
    memory.met = end.rssKiB <= warm.rssKiB;
    table.add(memory);
    return warm.valid && end.valid;
}

} // namespace

bool MeasureScopeStream(const BenchOptions& options, ResultTable& table) {
    table.setSubject("bench window");
    const bool inWindow = MeasureStreamInWindow(options, table);
    table.setSubject("orvex3");
    const bool inProgram = MeasureStreamInProgram(options, table);
    return inWindow && inProgram;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/app_under_test.h"
#include "bench/bench_clock.h"
#include "bench/measurements.h"
#include "bench/process_sample.h"
#include "bench/window_rig.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <thread>

namespace {

// The longest wait for the frequency to return in one replug round; a round that exceeds it adds
// no sample.
constexpr int kShowTimeoutMs = 5000;
constexpr int kStartTimeoutMs = 10000;
// Lets what follows the first mode read of the opening pass before the idle interval begins, so
// that it is not counted as idle traffic.
constexpr int kAfterOpeningMs = 1000;
// The whole frame, addresses included. Its arrival at the simulator is taken as the sign that the
// program has started and is talking to the radio.
const std::vector<std::uint8_t> kReadMode{0xFE, 0xFE, 0x48, 0xE0, 0x04, 0xFD};

// The frequency field's text for a dial of mhz.
std::string ShownText(double mhz) {
    // Six decimals, the form the field shows: 7.01 gives 7.010000. The replug run compares texts
    // exactly, so the two forms have to agree.
    char text[32];
    std::snprintf(text, sizeof text, "%.6f", mhz);
    return text;
}

// Bytes on the bus from index from on: the program's frames and the radio's (the echo is the
// same bytes on a one-wire bus, and is not logged).
std::size_t BusBytes(const std::vector<WireEvent>& events, std::size_t from) {
    std::size_t bytes = 0;
    for (std::size_t i = from; i < events.size(); ++i) {
        if (events[i].kind != WireEvent::Kind::Other) {
            bytes += events[i].bytes.size();
        }
    }
    return bytes;
}

// The real program idle on a radio with transceive off, polling at pollMs (0: off).
bool MeasureIdleBus(const BenchOptions& options, ResultTable& table, int pollMs) {
    // Goes into the row keys, so the runs with polling on and off do not share one.
    const std::string which = pollMs > 0 ? "poll_on" : "poll_off";
    const std::string label =
        pollMs > 0 ? "polling every " + std::to_string(pollMs) + " ms" : "polling off";
    AppUnderTest app(options, {options.appPath}, pollMs, {"--transceive", "off"});
    std::string error;
    // A failed start skips the wait and leaves its reason in error. If the wait runs out instead,
    // error is still empty and the row says "no opening".
    const bool opened =
        app.start(error) && app.waitForLog(
                                [](const std::vector<WireEvent>& events) {
                                    return IndexOfReceived(events, kReadMode, 1) >= 0;
                                },
                                kStartTimeoutMs);
    if (!opened) {
        table.add(NotRunRow("idle_bus_bytes_per_s_" + which, "idle bus load, " + label,
                            error.empty() ? "no opening" : error));
        return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(kAfterOpeningMs));
    const pid_t pid = app.process().pid();
    // Events logged so far lie before this index and stay out of the count.
    const std::size_t logStart = app.sim().log().refresh().size();
    const ProcessSample start = SampleProcess(pid);
    std::this_thread::sleep_for(std::chrono::seconds(options.idleSeconds));
    const ProcessSample end = SampleProcess(pid);
    const std::size_t bytes = BusBytes(app.sim().log().refresh(), logStart);
    // The time that really passed between the samples, since the sleep may run longer than asked.
    const double seconds = static_cast<double>(end.wallNanos - start.wallNanos) / 1e9;
    const auto n = static_cast<std::size_t>(std::lround(seconds));

    const double perSecond = static_cast<double>(bytes) / seconds;
    BenchRow load = ValueRow("idle_bus_bytes_per_s_" + which,
                             "idle bus load, " + label + ": bytes/s", perSecond, n);
    char note[160];
    // A byte takes ten bits on the line with its start and stop bits, hence the factor 10: 96
    // bytes/s at 19200 baud is 5 %.
    std::snprintf(note, sizeof note, "%zu bytes in %.1f s, %.2f %% of the line at %ld baud", bytes,
                  seconds, 100.0 * perSecond * 10.0 / static_cast<double>(options.baud),
                  options.baud);
    load.note = note;
    // With polling and transceive both off nothing should be sent, so a single byte misses the
    // target. The polling run is reported without one.
    if (pollMs == 0) {
        load.target = "0";
        load.met = bytes == 0;
    }
    table.add(load);
    table.add(ValueRow("idle_cpu_percent_" + which, "idle CPU, " + label + ": % of one core",
                       100.0 * static_cast<double>(end.cpuNanos - start.cpuNanos) /
                           static_cast<double>(end.wallNanos - start.wallNanos),
                       n));
    return end.valid && start.valid;
}

} // namespace

// In each round the device vanishes, the radio's dial moves while nobody listens, and the device
// returns. The new frequency can then reach the field only if the window has reopened the device
// and asked for it.
bool MeasureReplug(const BenchOptions& options, ResultTable& table) {
    const std::string name = "replug_to_display_ms";
    const std::string label = "replug: device back to its frequency shown (ms)";
    WindowRig rig(options);
    rig.openThroughLink();
    std::string error;
    if (!rig.open(error)) {
        table.add(NotRunRow(name, label, error));
        return false;
    }
    // The device comes back at any moment of the program's one-second retry.
    std::mt19937 random(options.seed);
    // The range spans 1000 whole milliseconds, one full retry period, so each moment within the
    // period is equally likely. The seed makes a run repeatable.
    std::uniform_int_distribution<int> goneMs(1200, 2199);
    std::vector<double> samples;
    for (int round = 0; round < options.replugRounds; ++round) {
        // Differs from round to round (7.01, 7.02 and so on), so a text left from the round before
        // cannot pass for the new one.
        const double mhz = 7.0 + 0.01 * (round + 1);
        if (rig.sim().command("vanish") != "ok") {
            table.add(NotRunRow(name, label, "the simulator did not vanish"));
            return false;
        }
        WindowRig::Settle(goneMs(random));
        rig.sim().command("dial " + ShownText(mhz)); // lost: nobody has the device open
        // Emptied before the device returns, so the changes searched below belong to this round.
        rig.display().clear();
        const std::int64_t back = NowNanos();
        rig.sim().command("appear");
        const QString shown = QString::fromStdString(ShownText(mhz));
        // This loop only decides how long to wait. The sample is taken from the time stored with
        // the change, so the 2 ms steps do not coarsen it.
        for (int waited = 0; waited < kShowTimeoutMs && rig.display().text() != shown;
             waited += 2) {
            WindowRig::Settle(2);
        }
        // The first change to the expected text counts. Without one the round adds no sample.
        for (const DisplayRecorder::Change& change : rig.display().changes()) {
            if (change.text == shown) {
                samples.push_back(static_cast<double>(change.nanos - back) / kNanosPerMilli);
                break;
            }
        }
    }
    if (samples.empty()) {
        table.add(NotRunRow(name, label, "the window never showed the frequency again"));
        return false;
    }
    BenchRow row = DistributionRow(name, label, samples);
    row.target = "p99 < 1500";
    // The size test fails the row if any round never showed its frequency, which the percentiles
    // alone would hide.
    row.met = row.stats && row.stats->p99 < 1500.0 &&
              samples.size() == static_cast<std::size_t>(options.replugRounds);
    row.note = "vanish, 1.2 to 2.2 s gone, a dial the radio could not report, appear; from the "
               "appear command to the field's new text; one reopen a second, then the 03 "
               "answer waits out the 100 ms before the 04";
    table.add(row);
    return true;
}

bool MeasureIdleBusLoad(const BenchOptions& options, ResultTable& table) {
    // Both runs finish before the results are combined, so a failure with polling off does not
    // skip the run with polling on.
    const bool off = MeasureIdleBus(options, table, 0);
    const bool on = MeasureIdleBus(options, table, 500);
    return off && on;
}

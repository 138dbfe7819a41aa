// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/bench_clock.h"
#include "bench/frame_bytes.h"
#include "bench/measurements.h"
#include "bench/window_rig.h"

#include "platform/serial_port.h"

#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstdio>
#include <random>
#include <thread>

namespace {

// Five prefix bytes, five of frequency and the closing FD.
constexpr std::size_t kReportBytes = 11;
// FE FE 00 48 00: a frequency report of the radio, to everyone.
const std::vector<std::uint8_t> kReportPrefix{0xFE, 0xFE, 0x00, 0x48, 0x00};
constexpr std::int64_t kFirstReportHz = 14'100'000;
// Each report moves by this step, so all of them carry different values and a change of the field
// can be traced to its report.
constexpr std::int64_t kReportStepHz = 1'000;

// Whole-number arithmetic, with the remainder padded to six digits: 14001000 gives 14.001000,
// where the zeros after the point would otherwise be lost.
std::string MhzText(std::int64_t hz) {
    char text[32];
    std::snprintf(text, sizeof text, "%lld.%06lld", static_cast<long long>(hz / 1'000'000),
                  static_cast<long long>(hz % 1'000'000));
    return text;
}

// Rounds instead of cutting off, as a decimal such as 14.101 has no exact double and its product
// could fall just below 14101000. Text that is not a number gives -1, which no report carries.
std::int64_t HzOfText(const QString& text) {
    bool ok = false;
    const double mhz = text.trimmed().toDouble(&ok);
    return ok ? std::llround(mhz * 1e6) : -1;
}

struct SentReport {
    std::int64_t usec;
    std::int64_t hz;
};

// Collects the simulator's frequency reports from index from on, in log order. Other frames are
// passed over.
std::vector<SentReport> SentReports(const std::vector<WireEvent>& events, std::size_t from) {
    std::vector<SentReport> sent;
    for (std::size_t i = from; i < events.size(); ++i) {
        if (IsSentFrame(events[i], kReportPrefix)) {
            sent.push_back({events[i].usec, FrequencyHzOfReport(events[i].bytes)});
        }
    }
    return sent;
}

// The operator turns the dial: a report at a random moment 20 to 60 ms after the last.
void TurnDial(SimProcess& sim, const BenchOptions& options, std::atomic<bool>& driving) {
    // Seeded from the options, so the window and the bare reader are given the same series of
    // gaps.
    std::mt19937 random(options.seed);
    std::uniform_int_distribution<int> gapMicros(options.reportGapMinMs * 1000,
                                                 options.reportGapMaxMs * 1000);
    auto next = std::chrono::steady_clock::now();
    for (int i = 0; i < options.reports; ++i) {
        // Added to the planned time and not to the present one, so the time a command takes does
        // not stretch the gaps. If a command overruns the next moment, sleep_until returns at
        // once.
        next += std::chrono::microseconds(gapMicros(random));
        std::this_thread::sleep_until(next);
        // The first report is one step above kFirstReportHz, at 14.101 MHz.
        sim.command("dial " + MhzText(kFirstReportHz + (i + 1) * kReportStepHz));
    }
    // Tells a caller that waits on another thread that the last command has been given.
    driving = false;
}

// The same reports read by a bare reader on the device, which only notes when each report's
// last byte became readable: what the pty and the simulator take without the program.
std::vector<double> BareReaderLatencies(const BenchOptions& options, std::string& error) {
    // Runs its own simulator with a log in a temporary directory. The directory is declared first
    // and so is removed last, after the simulator object is gone.
    QTemporaryDir dir;
    SimProcess sim(options.simPath, dir.filePath(QStringLiteral("wire.log")).toStdString(),
                   options.baud);
    SerialPort port;
    // The steps run in order and stop at the first failure. A failed start fills error itself;
    // otherwise the port's own message is used.
    if (!sim.start(error) || !port.open(sim.device()) ||
        !port.configure(static_cast<std::uint32_t>(options.baud))) {
        if (error.empty()) {
            error = port.lastError();
        }
        return {};
    }
    // Filled by the reader thread and read here only after join(), so it needs no lock.
    std::vector<std::int64_t> arrivals;
    arrivals.reserve(static_cast<std::size_t>(options.reports));
    std::atomic<bool> driving{true};
    // No deadline while the dial still turns; the real one is set after the last command.
    std::atomic<std::int64_t> stopAt{INT64_MAX};
    std::thread reader([&] {
        std::vector<std::uint8_t> frame;
        std::uint8_t buffer[256];
        while (arrivals.size() < static_cast<std::size_t>(options.reports) && NowNanos() < stopAt) {
            const int n = port.read(buffer, static_cast<int>(sizeof buffer));
            // Taken once, straight after the read and before the bytes are looked at, so the
            // parsing does not count. Reports that end in the same read share this time.
            const std::int64_t now = NowNanos();
            for (int i = 0; i < n; ++i) {
                frame.push_back(buffer[i]);
                if (buffer[i] == 0xFD) {
                    // Frames of another length or with another prefix are dropped. The length is
                    // tested first, so the comparison cannot run past a short frame.
                    if (frame.size() == kReportBytes &&
                        std::equal(kReportPrefix.begin(), kReportPrefix.end(), frame.begin())) {
                        arrivals.push_back(now);
                    }
                    frame.clear();
                }
            }
        }
    });
    TurnDial(sim, options, driving);
    // The last report is on its way for a few milliseconds more.
    stopAt = NowNanos() + 500 * 1'000'000LL;
    reader.join();
    sim.stop();
    const std::vector<SentReport> sent = SentReports(sim.log().refresh(), 0);
    std::vector<double> latencies;
    // Pairs the reports by position and stops at the end of the shorter list.
    for (std::size_t i = 0; i < sent.size() && i < arrivals.size(); ++i) {
        latencies.push_back(static_cast<double>(arrivals[i] - sent[i].usec * kNanosPerMicro) /
                            kNanosPerMilli);
    }
    return latencies;
}

} // namespace

bool MeasureReportToDisplay(const BenchOptions& options, ResultTable& table) {
    WindowRig rig(options);
    std::string error;
    if (!rig.open(error)) {
        BenchRow row = ValueRow("report_to_display_ms", "report to display", 0, 0);
        row.value.reset();
        row.note = "not run: " + error;
        row.met = false;
        table.add(row);
        return false;
    }
    // Together with the clearing of the display records, this keeps the opening's frames and texts
    // out of the matching.
    const std::size_t logStart = rig.log().refresh().size();
    rig.display().clear();

    std::atomic<bool> driving{true};
    // The dial turns on a thread of its own because this one has to keep serving the window while
    // the reports come in.
    std::thread driver([&] { TurnDial(rig.sim(), options, driving); });
    while (driving) {
        WindowRig::Settle(20);
    }
    driver.join();
    // The value of the last report: 100 reports end at 14.200 MHz.
    const std::int64_t lastHz = kFirstReportHz + options.reports * kReportStepHz;
    rig.waitForLog(
        [&](const std::vector<WireEvent>& events) {
            return SentReports(events, logStart).size() >=
                   static_cast<std::size_t>(options.reports);
        },
        2000);
    // Waits up to a second for the field to reach the last value and goes on either way; a report
    // that was not shown is counted below.
    for (int waited = 0; waited < 1000 && HzOfText(rig.display().text()) != lastHz; waited += 10) {
        WindowRig::Settle(10);
    }
    // Leaves time for the paint that follows the last change.
    WindowRig::Settle(50);

    // Each report against the first later change of the field to its value, and the first
    // paint of the field after that change.
    const std::vector<SentReport> sent = SentReports(rig.log().events(), logStart);
    const auto& changes = rig.display().changes();
    const auto& paints = rig.display().paints();
    std::vector<double> fromLastByte;
    std::vector<double> toPaint;
    // Where the search for the next report starts. It moves past each match, so one change cannot
    // stand for two reports.
    std::size_t next = 0;
    std::size_t unshown = 0;
    for (const SentReport& report : sent) {
        const std::int64_t wroteNanos = report.usec * kNanosPerMicro;
        std::size_t c = next;
        while (c < changes.size() &&
               (changes[c].nanos < wroteNanos || HzOfText(changes[c].text) != report.hz)) {
            ++c;
        }
        // The search ran to the end without a match. next stays as it was, so the reports after
        // this one can still find their changes.
        if (c == changes.size()) {
            ++unshown;
            continue;
        }
        next = c + 1;
        const double latencyMs =
            static_cast<double>(changes[c].nanos - wroteNanos) / kNanosPerMilli;
        fromLastByte.push_back(latencyMs);
        // The first paint at or after the change. The binary search needs the paint times in
        // ascending order. Without such a paint the report counts for the text but not for the
        // paint.
        const auto paint = std::lower_bound(paints.begin(), paints.end(), changes[c].nanos);
        if (paint != paints.end()) {
            toPaint.push_back(static_cast<double>(*paint - wroteNanos) / kNanosPerMilli);
        }
    }

    BenchRow last = DistributionRow("report_to_display_ms",
                                    "report to display (ms after last byte)", fromLastByte);
    last.target = "median < 1, p99 < 5";
    // One report that was not shown fails the row, however quick the others were.
    last.met =
        !fromLastByte.empty() && last.stats->median < 1.0 && last.stats->p99 < 5.0 && unshown == 0;
    char note[256];
    std::snprintf(note, sizeof note,
                  "%zu dial reports sent at random gaps of %d-%d ms, %zu not shown; the field's "
                  "new text (textChanged) against the simulator's log of the last byte",
                  sent.size(), options.reportGapMinMs, options.reportGapMaxMs, unshown);
    last.note = note;
    table.add(last);

    BenchRow painted = DistributionRow(
        "report_to_paint_ms", "report to paint of the field (ms after last byte)", toPaint);
    painted.note = "to the first paint event of the frequency field after its text changed";
    table.add(painted);

    std::string baselineError;
    // Runs after the window's measurement, with a second simulator, so the two do not compete for
    // the machine while reports are timed.
    const std::vector<double> bare = BareReaderLatencies(options, baselineError);
    BenchRow baseline = DistributionRow("report_to_bare_reader_ms",
                                        "same reports to a bare reader (ms after last byte)", bare);
    baseline.note = bare.empty() ? "not run: " + baselineError
                                 : "the line alone: a thread that only reads the device and "
                                   "notes each report's last byte, no window";
    baseline.subject = "bench reader thread";
    table.add(baseline);
    return true;
}

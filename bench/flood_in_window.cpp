// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/bench_clock.h"
#include "bench/frame_bytes.h"
#include "bench/measurements.h"
#include "bench/process_sample.h"
#include "bench/window_rig.h"

#include <cmath>
#include <cstdio>
#include <unistd.h>

namespace {

// Two preamble bytes, two addresses, the command, five frequency bytes and the end byte. At 19200
// baud that takes about 5.73 ms, so a 10 s flood asks for 1745 reports.
constexpr std::size_t kReportBytes = 11;
const std::vector<std::uint8_t> kReportPrefix{0xFE, 0xFE, 0x00, 0x48, 0x00};

// Rounds instead of truncating, because a decimal MHz value times 1e6 can land just below the
// whole number. "14.074000" gives 14074000, and text that is no number gives -1.
std::int64_t HzOfText(const QString& text) {
    bool ok = false;
    const double mhz = text.trimmed().toDouble(&ok);
    return ok ? std::llround(mhz * 1e6) : -1;
}

// Keeps the order of the log, which the comparison with the field's changes relies on.
std::vector<std::int64_t> SentValues(const std::vector<WireEvent>& events, std::size_t from) {
    std::vector<std::int64_t> values;
    for (std::size_t i = from; i < events.size(); ++i) {
        if (IsSentFrame(events[i], kReportPrefix)) {
            values.push_back(FrequencyHzOfReport(events[i].bytes));
        }
    }
    return values;
}

} // namespace

// False means the window could not be opened. A missed target still returns true and shows only in
// the row's met.
bool MeasureFloodInWindow(const BenchOptions& options, ResultTable& table) {
    WindowRig rig(options);
    std::string error;
    if (!rig.open(error)) {
        BenchRow row = ValueRow("flood_lost", "flood: reports lost", 0, 0);
        // Without a value the row cannot be mistaken for a measured loss of 0.
        row.value.reset();
        row.note = "not run: " + error;
        row.met = false;
        table.add(row);
        return false;
    }
    // As many reports as the line carries in the flood's time.
    const auto count = static_cast<std::size_t>(
        std::lround(options.floodSeconds * 1000.0 / WireMillis(kReportBytes, options.baud)));
    // Frames from opening the window lie before this index and stay out of the count. The recorder
    // is cleared at the same point, so both sequences begin with the flood.
    const std::size_t logStart = rig.log().refresh().size();
    rig.display().clear();

    const ProcessSample before = SampleProcess(::getpid());
    rig.sim().command("flood " + std::to_string(count));
    // Waits up to twice the flood's length plus 5 s, so 25 s for a 10 s flood. The result is not
    // needed here: a short flood is caught below by comparing the number sent with count.
    rig.waitForLog(
        [&](const std::vector<WireEvent>& events) {
            return SentValues(events, logStart).size() >= count;
        },
        options.floodSeconds * 2000 + 5000);
    const std::vector<std::int64_t> sent = SentValues(rig.log().events(), logStart);
    // The log can be complete before the field has caught up, so the last value gets about a
    // second more to appear.
    for (int waited = 0;
         waited < 1000 && !sent.empty() && HzOfText(rig.display().text()) != sent.back();
         waited += 5) {
        WindowRig::Settle(5);
    }
    // Sampled before the final settling, so that those idle 100 ms do not lower the CPU share.
    // Changes arriving in them are still recorded.
    const ProcessSample after = SampleProcess(::getpid());
    WindowRig::Settle(100);

    std::vector<std::int64_t> shown;
    for (const DisplayRecorder::Change& change : rig.display().changes()) {
        shown.push_back(HzOfText(change.text));
    }
    // Lost: reports of the simulator's sequence that the field's sequence does not carry, in
    // order; anything shown that was not sent counts as well.
    std::size_t matched = 0;
    std::size_t s = 0;
    for (std::int64_t value : sent) {
        while (s < shown.size() && shown[s] != value) {
            ++s;
        }
        if (s < shown.size()) {
            ++matched;
            ++s;
        }
    }
    const std::size_t lost = sent.size() - matched;
    const std::size_t extra = shown.size() - matched;
    // With nothing sent there is no last report, and the target counts as missed.
    const bool lastShown = !sent.empty() && HzOfText(rig.display().text()) == sent.back();

    BenchRow lostRow = ValueRow("flood_lost", "flood: reports lost (in-process window)",
                                static_cast<double>(lost), sent.size());
    lostRow.target = "0, last shown";
    // Lost and extra are both 0 only when the two sequences agree one to one. The check on count
    // is needed as well, since a flood that stopped early could lose nothing.
    lostRow.met = lost == 0 && extra == 0 && lastShown && sent.size() == count;
    char note[320];
    std::snprintf(note, sizeof note,
                  "%zu reports back to back in %.1f s (%zu asked), %zu field changes, %zu not "
                  "sent; last sent %.6f MHz, field shows \"%s\"; %zu paints of the field",
                  sent.size(), static_cast<double>(after.wallNanos - before.wallNanos) / 1e9, count,
                  shown.size(), extra, sent.empty() ? 0.0 : static_cast<double>(sent.back()) / 1e6,
                  rig.display().text().toStdString().c_str(), rig.display().paints().size());
    lostRow.note = note;
    table.add(lostRow);

    // The wall time includes the wait for the field to catch up. CPU time of 0.5 s over 10 s gives
    // 5 percent.
    const double wall = static_cast<double>(after.wallNanos - before.wallNanos);
    BenchRow cpu =
        ValueRow("flood_window_cpu_percent", "flood: CPU, % of a core (in-process window)",
                 100.0 * static_cast<double>(after.cpuNanos - before.cpuNanos) / wall, sent.size());
    cpu.note = "the bench process, which is the window, its reader and the bench's recorder";
    table.add(cpu);
    return true;
}

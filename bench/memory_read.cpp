// SPDX-License-Identifier: GPL-3.0-or-later
// A whole read of an IC-7300's 101 memory channels through the memory window, at 19200 and at
// 115200 baud: how long it takes, and the longest time the window's event loop stops meanwhile.
#include "bench/bench_clock.h"
#include "bench/measurements.h"
#include "bench/window_rig.h"

#include "memories/memory_book.h"
#include "radio/radio_session.h"
#include "ui/memory_window.h"

#include <QEventLoop>
#include <QProgressBar>
#include <QTimer>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kReadsPerSpeed = 3;
constexpr int kChannels = 101;
constexpr int kGoalMs = 16;
constexpr int kReadTimeoutMs = 60000;

struct Read {
    double lengthMs;
    double longestStallMs;
};

// Reads every channel once through the window's Read button, stamping each pass of the event
// loop with a 1 ms timer.
std::optional<Read> ReadOnce(MemoryWindow& window) {
    std::vector<std::int64_t> stamps;
    QTimer passes;
    passes.setTimerType(Qt::PreciseTimer);
    passes.setInterval(1);
    QEventLoop loop;
    QObject::connect(&passes, &QTimer::timeout, [&] {
        stamps.push_back(NowNanos());
        if (window.progress().value() == kChannels && window.stateText() == "Read")
            loop.quit();
    });
    QTimer::singleShot(kReadTimeoutMs, &loop, &QEventLoop::quit);
    passes.start();
    const std::int64_t began = NowNanos();
    stamps.push_back(began);
    window.readButton().click();
    loop.exec();
    const std::int64_t ended = NowNanos();
    if (window.progress().value() != kChannels || window.stateText() != "Read")
        return std::nullopt;
    std::int64_t longest = 0;
    for (std::size_t i = 1; i < stamps.size(); ++i)
        longest = std::max(longest, stamps[i] - stamps[i - 1]);
    return Read{double(ended - began) / kNanosPerMilli, double(longest) / kNanosPerMilli};
}

bool MeasureAt(const BenchOptions& options, long baud, ResultTable& table) {
    const std::string speed = std::to_string(baud);
    WindowRig rig(options);
    rig.useIc7300(/*echo=*/true, baud);
    std::string error;
    if (!rig.open(error)) {
        table.add(NotRunRow("memories_read_" + speed + "_ms", "memories: full read", error));
        return false;
    }
    rig.window().OpenMemoryWindow();
    MemoryWindow* window = rig.window().memoryWindow();
    if (window == nullptr) {
        table.add(NotRunRow("memories_read_" + speed + "_ms", "memories: full read",
                            "no memory window for the IC-7300"));
        return false;
    }
    // The window's own first read, then the timed ones.
    if (!ReadOnce(*window)) {
        table.add(NotRunRow("memories_read_" + speed + "_ms", "memories: full read",
                            "the first read did not finish"));
        return false;
    }
    std::vector<double> lengths;
    std::vector<double> stalls;
    for (int i = 0; i < kReadsPerSpeed; ++i) {
        if (const std::optional<Read> read = ReadOnce(*window)) {
            lengths.push_back(read->lengthMs);
            stalls.push_back(read->longestStallMs);
        }
    }
    BenchRow length =
        DistributionRow("memories_read_" + speed + "_ms",
                        "memories: full read of 101 channels at " + speed + " baud (ms)", lengths);
    length.note = "an IC-7300 with echo, through the memory window's Read; one channel an "
                  "operation of the worker";
    table.add(length);
    BenchRow stall = DistributionRow("memories_read_" + speed + "_stall_ms",
                                     "  window stall during it (ms)", stalls);
    stall.target = "max < " + std::to_string(kGoalMs);
    stall.met = !stalls.empty() && stall.stats->max < kGoalMs;
    stall.note = "the longest gap between two passes of the window's event loop (a 1 ms timer) "
                 "from Read to the last channel shown";
    table.add(stall);
    return lengths.size() == kReadsPerSpeed;
}

} // namespace

bool MeasureMemoryRead(const BenchOptions& options, ResultTable& table) {
    const bool slow = MeasureAt(options, 19200, table);
    const bool fast = MeasureAt(options, 115200, table);
    return slow && fast;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/bench_clock.h"
#include "bench/measurements.h"
#include "bench/process_sample.h"
#include "radio/scope_layouts.h"
#include "scope/scope_canvas.h"
#include "scope/scope_view.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <cmath>
#include <cstdio>
#include <deque>
#include <unistd.h>

// The band scope view fed directly, as the radio worker will feed it: IC-7300 sweeps at the rate
// a 115200-baud line carries them, into a shown view; each sweep timed from setSweep to the end
// of the paint that brings it to the screen.

namespace {

// 597 bytes a sweep at 115200 baud: 51.8 ms on the line.
constexpr double kSweepMillis = 597 * 10.0 * 1000.0 / 115'200;
// Memory is read after a tenth of the feed (at least 5 s), once caches, the backing store and the
// allocator have settled, and again at the end.
constexpr int kShortestWarmUpSeconds = 5;

// Noise with a few carriers, one of them drifting, so that every sweep differs.
ScopeSweep MakeSweep(const ScopeLayout& layout, std::uint32_t& seed, int number) {
    ScopeSweep sweep;
    sweep.mode = ScopeMode::Centre;
    sweep.lowHz = 14'049'000;
    sweep.highHz = 14'099'000;
    sweep.pointMax = layout.pointMax;
    sweep.points.resize(static_cast<std::size_t>(layout.points));
    const double drift = 100 + (number / 4) % 250;
    for (std::size_t i = 0; i < sweep.points.size(); ++i) {
        seed = seed * 1'103'515'245u + 12'345u;
        double value = 28 + static_cast<double>((seed >> 16) % 12);
        for (const double carrier : {237.0, 241.0, 300.0, drift})
            value += 100 * std::exp(-std::pow((static_cast<double>(i) - carrier) / 1.5, 2));
        sweep.points[i] = static_cast<std::uint8_t>(std::min<double>(layout.pointMax, value));
    }
    return sweep;
}

} // namespace

bool MeasureScopeView(const BenchOptions& options, ResultTable& table) {
    const ScopeLayout& layout = *ScopeLayoutForAddress(0x94);
    ScopeView view;
    view.setScopeLayout(&layout);
    view.setTunedFrequency(14'074'000);
    view.setVfoBFrequency(14'080'000);
    view.resize(1000, 420);
    view.show();
    QApplication::processEvents();

    const int total = static_cast<int>(std::lround(options.scopeSeconds * 1000.0 / kSweepMillis));
    std::deque<std::int64_t> fedAt; // of the sweeps not yet on screen
    std::vector<double> toScreen;
    // The bench's own samples must not grow the memory it measures.
    toScreen.reserve(static_cast<std::size_t>(total));
    const int warmUpSeconds = std::max(kShortestWarmUpSeconds, options.scopeSeconds / 10);
    quint64 fed = 0;
    QObject::connect(&view, &ScopeView::sweepPainted, [&](quint64 newest) {
        const std::int64_t now = NowNanos();
        const quint64 first = newest - fedAt.size() + 1;
        for (quint64 n = first; n <= newest && !fedAt.empty(); ++n) {
            toScreen.push_back(static_cast<double>(now - fedAt.front()) / kNanosPerMilli);
            fedAt.pop_front();
        }
    });

    std::uint32_t seed = 8;
    ProcessSample start;
    ProcessSample warm;
    QElapsedTimer clock;
    QTimer feed;
    feed.setTimerType(Qt::PreciseTimer);
    // Each sweep is due at its own time from the start, so a late one does not shift the rest.
    const auto feedDue = [&] {
        if (fed == static_cast<quint64>(total)) {
            feed.stop();
            return;
        }
        ScopeSweep sweep = MakeSweep(layout, seed, static_cast<int>(fed));
        fedAt.push_back(NowNanos());
        ++fed;
        view.setSweep(sweep);
        if (fed == 1)
            start = SampleProcess(::getpid());
        if (clock.elapsed() >= warmUpSeconds * 1000 && !warm.valid)
            warm = SampleProcess(::getpid());
        const double next = static_cast<double>(fed) * kSweepMillis;
        feed.start(std::max(
            0, static_cast<int>(std::lround(next - static_cast<double>(clock.elapsed())))));
    };
    QObject::connect(&feed, &QTimer::timeout, feedDue);
    clock.start();
    feed.start(0);
    // Until the last sweep is on screen, or a little past the feed's end if one never gets there.
    QEventLoop loop;
    QObject::connect(&view, &ScopeView::sweepPainted, &loop, [&] {
        if (fed == static_cast<quint64>(total) && fedAt.empty())
            loop.quit();
    });
    QTimer::singleShot(options.scopeSeconds * 1000 + 2000, &loop, &QEventLoop::quit);
    loop.exec();
    const ProcessSample end = SampleProcess(::getpid());

    const ScopeCanvas& canvas = *view.canvas();
    const double seconds = static_cast<double>(end.wallNanos - start.wallNanos) / 1e9;
    const auto painted = canvas.sweepsPainted();
    BenchRow fedRow = ValueRow("scope_fed_per_s", "scope: sweeps fed per second (IC-7300, 115200)",
                               static_cast<double>(fed) / seconds, fed);
    table.add(fedRow);
    BenchRow drawn = ValueRow("scope_drawn_per_s", "scope: sweeps drawn per second",
                              static_cast<double>(painted) / seconds, painted);
    table.add(drawn);
    BenchRow lost = ValueRow("scope_not_drawn", "scope: sweeps fed but never drawn",
                             static_cast<double>(fed - painted), fed);
    lost.target = "0";
    lost.met = fed == painted;
    table.add(lost);

    BenchRow latency =
        DistributionRow("scope_to_screen_ms", "scope: sweep to screen (ms)", toScreen);
    latency.target = "p99 < 16.7 (one frame at 60 Hz)";
    latency.met = latency.stats && latency.stats->p99 < 16.7;
    table.add(latency);

    const double cpuShare = 100.0 * static_cast<double>(end.cpuNanos - start.cpuNanos) /
                            static_cast<double>(end.wallNanos - start.wallNanos);
    BenchRow cpu =
        ValueRow("scope_cpu_percent", "scope: CPU while streaming, % of one core", cpuShare, fed);
    cpu.target = "< 5";
    cpu.met = cpuShare < 5;
    cpu.note = "the bench process: the view only, fed in process, 1000 x 420 pixels";
    table.add(cpu);

    if (warm.valid) {
        BenchRow memory =
            ValueRow("scope_rss_growth_kib", "scope: resident memory growth after warm-up (KiB)",
                     static_cast<double>(end.rssKiB - warm.rssKiB), fed);
        char note[160];
        std::snprintf(note, sizeof note, "%ld KiB after %d s, %ld KiB after %.0f s", warm.rssKiB,
                      warmUpSeconds, end.rssKiB, seconds);
        memory.note = note;
        memory.target = "0 (unchanged)";
        memory.met = end.rssKiB - warm.rssKiB <= 0;
        table.add(memory);
    }
    return true;
}

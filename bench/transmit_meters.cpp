// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/app_under_test.h"
#include "bench/bench_clock.h"
#include "bench/measurements.h"
#include "bench/process_sample.h"
#include "bench/rigctl_client.h"
#include "bench/window_rig.h"

#include "platform/settings.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

// An IC-7300 on its USB speed: a rigctl client's T 1 and T 0 from its line to the PTT frame at
// the radio, through the window's server and the radio session; then the real program idle with
// its meters read and with them off.

namespace {

constexpr int kKeyings = 150;
// Long enough that each keying meets a quiet line: the worker waits for the radio once it has
// been silent for 100 ms, and a posted operation ends that wait at once.
constexpr auto kBetweenKeyings = std::chrono::milliseconds(250);
constexpr int kAfterOpeningMs = 1500;
constexpr int kStartTimeoutMs = 10000;

const std::vector<std::uint8_t> kTransmitOn{0xFE, 0xFE, kIc7300, 0xE0, 0x1C, 0x00, 0x01, 0xFD};
const std::vector<std::uint8_t> kTransmitOff{0xFE, 0xFE, kIc7300, 0xE0, 0x1C, 0x00, 0x00, 0xFD};
const std::vector<std::uint8_t> kMeterReadPrefix{0xFE, 0xFE, kIc7300, 0xE0, 0x15};
const std::vector<std::uint8_t> kFirstRequest{0xFE, 0xFE, kIc7300, 0xE0};

struct Keying {
    bool on;
    std::int64_t lineNanos;
};

bool IsReceivedFrame(const WireEvent& event, const std::vector<std::uint8_t>& prefix) {
    return event.kind == WireEvent::Kind::Received && event.bytes.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), event.bytes.begin());
}

// From each keying's line to the first frame of its kind at or after it: to the program's write
// and to the frame's last byte at the radio.
void MatchKeyings(const std::vector<Keying>& keyings, const std::vector<TimedPort::Write>& writes,
                  const std::vector<WireEvent>& events, bool on, std::vector<double>& toWrite,
                  std::vector<double>& toRadio) {
    const auto& frame = on ? kTransmitOn : kTransmitOff;
    for (const Keying& keying : keyings) {
        if (keying.on != on)
            continue;
        const auto write = std::find_if(writes.begin(), writes.end(), [&](const auto& w) {
            return w.nanos >= keying.lineNanos && w.bytes == frame;
        });
        if (write != writes.end())
            toWrite.push_back(double(write->nanos - keying.lineNanos) / kNanosPerMilli);
        const auto at = std::find_if(events.begin(), events.end(), [&](const WireEvent& e) {
            return e.kind == WireEvent::Kind::Received && e.bytes == frame &&
                   e.usec * kNanosPerMicro >= keying.lineNanos;
        });
        if (at != events.end())
            toRadio.push_back(double(at->usec * kNanosPerMicro - keying.lineNanos) /
                              kNanosPerMilli);
    }
}

bool MeasureKeying(const BenchOptions& options, ResultTable& table) {
    // Nothing else on the line: no meter reads between the keyings.
    WriteProfileInt(kSettingsSection, "meters", 0);
    WindowRig rig(options);
    rig.useIc7300();
    std::string error;
    if (!rig.open(error)) {
        table.add(NotRunRow("ptt_on_to_radio_ms", "rigctl T 1 to its frame at the radio", error));
        return false;
    }
    const quint16 port = rig.startServer();

    std::vector<Keying> keyings;
    bool answered = true;
    WindowRig::RunBeside([&] {
        RigctlClient c;
        answered = c.open(port);
        for (int i = 0; answered && i < 2 * kKeyings; ++i) {
            const bool on = i % 2 == 0;
            const std::int64_t at = NowNanos();
            answered = c.send(on ? "T 1\n" : "T 0\n");
            keyings.push_back({on, at});
            answered = answered && c.readLine() == "RPRT 0\n";
            std::this_thread::sleep_for(kBetweenKeyings);
        }
    });

    const auto writes = rig.port().writes();
    const auto& events = rig.log().refresh();
    std::vector<double> onWrite, onRadio, offWrite, offRadio;
    MatchKeyings(keyings, writes, events, true, onWrite, onRadio);
    MatchKeyings(keyings, writes, events, false, offWrite, offRadio);

    char note[300];
    BenchRow on =
        DistributionRow("ptt_on_to_radio_ms", "rigctl T 1 to 1C 00 01 at the radio (ms)", onRadio);
    on.target = "median < 1";
    on.met = answered && onRadio.size() == std::size_t(kKeyings) && on.stats->median < 1.0;
    std::snprintf(note, sizeof note,
                  "IC-7300 at 115200; %zu of %d keyings; from the client writing its line on "
                  "loopback to the simulator's log of the frame's last byte, through the "
                  "window's server and the radio session; meters off, scope hidden",
                  onRadio.size(), kKeyings);
    on.note = note;
    table.add(on);
    BenchRow onW = DistributionRow("ptt_on_to_write_ms",
                                   "rigctl T 1 to 1C 00 01 written by the program (ms)", onWrite);
    onW.note = "to the worker's write on the port";
    table.add(onW);
    BenchRow off = DistributionRow("ptt_off_to_radio_ms",
                                   "rigctl T 0 to 1C 00 00 at the radio (ms)", offRadio);
    off.target = "median < 1";
    off.met = answered && offRadio.size() == std::size_t(kKeyings) && off.stats->median < 1.0;
    off.note = "each T 0 250 ms after its T 1's answer, while the radio transmits";
    table.add(off);
    return answered;
}

// The real program on an IC-7300, settled after its opening; its frames and CPU over the idle
// measurement's length.
bool MeasureIdleMeters(const BenchOptions& options, ResultTable& table, bool meters) {
    const std::string which = meters ? "meters_on" : "meters_off";
    AppUnderTest app(options, {options.appPath}, 0, {"--model", "IC-7300", "--no-echo"});
    app.useRadio("94   -   IC-7300", kIc7300Baud, meters ? "meters=1\n" : "meters=0\n");
    std::string error;
    const bool opened =
        app.start(error) &&
        app.waitForLog(
            [](const std::vector<WireEvent>& events) {
                return std::any_of(events.begin(), events.end(), [](const WireEvent& e) {
                    return IsReceivedFrame(e, kFirstRequest);
                });
            },
            kStartTimeoutMs);
    if (!opened) {
        table.add(NotRunRow("idle_frames_per_s_" + which, "IC-7300 idle, " + which,
                            error.empty() ? "the program sent the radio nothing" : error));
        return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(kAfterOpeningMs));
    const pid_t pid = app.process().pid();
    const std::size_t from = app.sim().log().refresh().size();
    const ProcessSample start = SampleProcess(pid);
    std::this_thread::sleep_for(std::chrono::seconds(options.idleSeconds));
    const ProcessSample end = SampleProcess(pid);
    const auto& events = app.sim().log().refresh();
    std::size_t frames = 0;
    std::size_t meterReads = 0;
    for (std::size_t i = from; i < events.size(); ++i) {
        frames += events[i].kind != WireEvent::Kind::Other;
        meterReads += IsReceivedFrame(events[i], kMeterReadPrefix);
    }
    const double seconds = double(end.wallNanos - start.wallNanos) / 1e9;
    const auto n = std::size_t(std::lround(seconds));
    const double cpu =
        100.0 * double(end.cpuNanos - start.cpuNanos) / double(end.wallNanos - start.wallNanos);
    char note[200];
    if (meters) {
        BenchRow rate = ValueRow("meter_reads_per_s", "IC-7300 meters shown: S-meter reads/s",
                                 double(meterReads) / seconds, meterReads);
        rate.target = "about 5";
        rate.met = std::abs(double(meterReads) / seconds - 5.0) < 1.0;
        std::snprintf(note, sizeof note,
                      "%zu 15 02 reads in %.1f s, receiving, transceive on, polling off, "
                      "115200 baud; %zu frames both ways",
                      meterReads, seconds, frames);
        rate.note = note;
        table.add(rate);
        BenchRow load = ValueRow("idle_cpu_percent_meters_on",
                                 "IC-7300 idle, meters read: CPU % of one core", cpu, n);
        load.note = "the program's process while it reads the S-meter and shows it on the strip";
        table.add(load);
    } else {
        BenchRow bus = ValueRow("idle_frames_per_s_meters_off",
                                "IC-7300 idle, meters off: frames/s on the bus",
                                double(frames) / seconds, frames);
        bus.target = "0";
        bus.met = frames == 0;
        std::snprintf(note, sizeof note,
                      "%zu frames either way in %.1f s; transceive on, polling off, scope hidden",
                      frames, seconds);
        bus.note = note;
        table.add(bus);
        table.add(ValueRow("idle_cpu_percent_meters_off",
                           "IC-7300 idle, meters off: CPU % of one core", cpu, n));
    }
    return start.valid && end.valid;
}

} // namespace

bool MeasureTransmitAndMeters(const BenchOptions& options, ResultTable& table) {
    table.setSubject("bench window");
    const bool keyed = MeasureKeying(options, table);
    table.setSubject("orvex3");
    const bool off = MeasureIdleMeters(options, table, false);
    const bool on = MeasureIdleMeters(options, table, true);
    return keyed && off && on;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/bench_clock.h"
#include "bench/measurements.h"
#include "bench/rigctl_client.h"
#include "bench/sample_stats.h"
#include "bench/window_rig.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

// A client of the window's rigctld-protocol server, on a thread of its own as another program
// would be: get-frequency round trips, set-frequency from the request to its frame and to its
// answer (the radio's acknowledgement), a second client's get while a set runs, 50 sets sent in
// one write with another client reading beside them, and one client's gets every 2 ms while
// another sets the frequency every 200 ms.

namespace {

constexpr int kGets = 2000;
constexpr int kSets = 100;
// Between sets: each meets an idle worker and a quiet line.
constexpr auto kBetweenSets = std::chrono::milliseconds(200);
// Sets sent in one write, and another client's reads beside them, one every 2 ms.
constexpr int kPipelinedSets = 50;
// The reads beside another client's sets: one every 2 ms for 10 s, 50 sets.
constexpr auto kBusyLength = std::chrono::seconds(10);
constexpr auto kBusyReadGap = std::chrono::milliseconds(2);

std::vector<std::uint8_t> SetFrequencyFrame(std::int64_t hz) {
    std::vector<std::uint8_t> frame{0xFE, 0xFE, 0x48, 0xE0, 0x05};
    for (int pair = 0; pair < 5; ++pair) {
        const int low = int(hz % 10);
        const int high = int(hz / 10 % 10);
        frame.push_back(std::uint8_t(high << 4 | low));
        hz /= 100;
    }
    frame.push_back(0xFD);
    return frame;
}

struct SetSample {
    std::int64_t hz;
    std::int64_t askedNanos;
    std::int64_t answeredNanos;
};

struct BusyReads {
    std::vector<double> readMs;
    int setsAsked = 0;
    int setsAnswered = 0;
    bool connected = false;
};

// One client reads the frequency every 2 ms while another sets it every 200 ms, each on its own
// thread; the window's event loop runs meanwhile.
BusyReads ReadBesideSets(quint16 port) {
    BusyReads result;
    std::atomic<bool> setterConnected{false};
    std::atomic<bool> readerConnected{false};
    std::atomic<bool> stop{false};
    std::atomic<bool> setterDone{false};
    std::atomic<int> asked{0};
    std::atomic<int> answered{0};
    std::thread setter([&] {
        RigctlClient c;
        setterConnected = c.open(port);
        for (int i = 0; setterConnected && !stop; ++i) {
            const auto next = std::chrono::steady_clock::now() + kBetweenSets;
            ++asked;
            if (c.ask("F " + std::to_string(145'000'000 + 5'000 * (i % 200)) + "\n") == "RPRT 0\n")
                ++answered;
            std::this_thread::sleep_until(next);
        }
        setterDone = true;
    });
    std::thread reader([&] {
        RigctlClient c;
        readerConnected = c.open(port);
        const auto end = std::chrono::steady_clock::now() + kBusyLength;
        while (readerConnected && std::chrono::steady_clock::now() < end) {
            const std::int64_t start = NowNanos();
            const std::string answer = c.ask("f\n");
            if (!answer.empty())
                result.readMs.push_back(double(NowNanos() - start) / kNanosPerMilli);
            std::this_thread::sleep_for(kBusyReadGap);
        }
        stop = true;
    });
    // The server answers on this thread: the set under way at the end needs it too.
    while (!stop || !setterDone)
        WindowRig::Settle(2);
    reader.join();
    setter.join();
    result.setsAsked = asked;
    result.setsAnswered = answered;
    result.connected = setterConnected && readerConnected;
    return result;
}

// 50 sets in one write, as a tracker that falls behind sends them: all answered, the radio at
// the last, and another client reading every 2 ms meanwhile.
BenchRow MeasurePipelinedSets(WindowRig& rig, quint16 port) {
    std::string lines;
    std::int64_t lastHz = 0;
    for (int i = 0; i < kPipelinedSets; ++i) {
        lastHz = 7'100'000 + 100 * (i + 1);
        lines += "F " + std::to_string(lastHz) + "\n";
    }
    double allAnsweredMs = 0.0;
    std::size_t ok = 0;
    std::vector<double> reads;
    WindowRig::RunBeside([&] {
        RigctlClient setter;
        RigctlClient reader;
        if (!setter.open(port) || !reader.open(port))
            return;
        std::atomic<bool> done{false};
        std::thread beside([&] {
            while (!done) {
                const std::int64_t start = NowNanos();
                if (!reader.ask("f\n").empty())
                    reads.push_back(double(NowNanos() - start) / kNanosPerMilli);
                std::this_thread::sleep_for(kBusyReadGap);
            }
        });
        const std::int64_t start = NowNanos();
        setter.send(lines);
        for (int i = 0; i < kPipelinedSets; ++i)
            if (setter.readLine() == "RPRT 0\n")
                ++ok;
        allAnsweredMs = double(NowNanos() - start) / kNanosPerMilli;
        done = true;
        beside.join();
    });
    const std::string state = rig.sim().command("state");
    char freq[32];
    std::snprintf(freq, sizeof freq, " freq=%.6f ", double(lastHz) / 1e6);
    const bool atLast = state.find(freq) != std::string::npos;
    BenchRow row =
        ValueRow("rigctl_pipelined_sets_ms",
                 "rigctl 50 pipelined F from one client: all answered (ms)", allAnsweredMs, 1);
    row.target = "< 1000, all RPRT 0, radio at the last";
    row.met = ok == kPipelinedSets && atLast && allAnsweredMs < 1000.0;
    const SampleStats readStats = Summarise(reads);
    char note[300];
    std::snprintf(note, sizeof note,
                  "%zu of %d answered RPRT 0, the radio %s the last value; another client's \"f\" "
                  "every 2 ms meanwhile: p99 %.3f ms over %zu reads, longest %.3f ms",
                  ok, kPipelinedSets, atLast ? "at" : "NOT at", readStats.p99, reads.size(),
                  readStats.max);
    row.note = note;
    return row;
}

} // namespace

bool MeasureRigctlServer(const BenchOptions& options, ResultTable& table) {
    WindowRig rig(options);
    std::string error;
    if (!rig.open(error)) {
        BenchRow row = ValueRow("rigctl_get_round_trip_ms", "rigctl get round trip", 0, 0);
        row.value.reset();
        row.note = "not run: " + error;
        row.met = false;
        table.add(row);
        return false;
    }
    const quint16 port = rig.startServer();

    std::vector<double> gets;
    std::vector<SetSample> sets;
    // A second client's get, sent just after each set.
    std::vector<double> getsBehindSet;
    bool connected = false;
    WindowRig::RunBeside([&] {
        RigctlClient c;
        RigctlClient other;
        connected = c.open(port) && other.open(port);
        for (int i = 0; connected && i < 50; ++i)
            c.ask("f\n"); // warm-up
        for (int i = 0; connected && i < kGets; ++i) {
            const std::int64_t start = NowNanos();
            c.ask("f\n");
            gets.push_back(double(NowNanos() - start) / kNanosPerMilli);
        }
        for (int i = 0; connected && i < kSets; ++i) {
            const std::int64_t hz = 7'000'000 + 1'000 * (i + 1);
            const std::int64_t start = NowNanos();
            if (!c.send("F " + std::to_string(hz) + "\n"))
                break;
            const std::int64_t otherStart = NowNanos();
            if (other.ask("f\n").empty())
                break;
            getsBehindSet.push_back(double(NowNanos() - otherStart) / kNanosPerMilli);
            if (c.readLine() == "RPRT 0\n")
                sets.push_back({hz, start, NowNanos()});
            std::this_thread::sleep_for(kBetweenSets);
        }
    });

    // Each set's frame: handed to the port, and whole at the radio.
    const auto writes = rig.port().writes();
    const auto& events = rig.log().refresh();
    std::vector<double> toWrite;
    std::vector<double> toRadio;
    std::vector<double> toAnswer;
    for (const SetSample& set : sets) {
        toAnswer.push_back(double(set.answeredNanos - set.askedNanos) / kNanosPerMilli);
        const auto frame = SetFrequencyFrame(set.hz);
        for (const auto& write : writes)
            if (write.nanos >= set.askedNanos && write.bytes == frame) {
                toWrite.push_back(double(write.nanos - set.askedNanos) / kNanosPerMilli);
                break;
            }
        for (const WireEvent& event : events)
            if (event.kind == WireEvent::Kind::Received && event.bytes == frame &&
                event.usec * kNanosPerMicro >= set.askedNanos) {
                toRadio.push_back(double(event.usec * kNanosPerMicro - set.askedNanos) /
                                  kNanosPerMilli);
                break;
            }
    }

    BenchRow get =
        DistributionRow("rigctl_get_round_trip_ms", "rigctl get frequency round trip (ms)", gets);
    get.target = "median < 0.3";
    get.met = !gets.empty() && get.stats->median < 0.3;
    get.note = "a client on loopback asks \"f\" and reads the answer, one at a time";
    table.add(get);

    BenchRow write = DistributionRow("rigctl_set_to_write_ms",
                                     "rigctl set frequency to its frame written (ms)", toWrite);
    write.target = "median < 1";
    write.met = toWrite.size() == sets.size() && !toWrite.empty() && write.stats->median < 1.0;
    char note[300];
    std::snprintf(note, sizeof note,
                  "%zu of %d sets answered RPRT 0; from the client's request to the program's "
                  "write of the set-frequency frame, which has no pause in front on an idle line",
                  sets.size(), kSets);
    write.note = note;
    table.add(write);

    BenchRow radio = DistributionRow(
        "rigctl_set_to_radio_ms", "rigctl set frequency to its frame at the radio (ms)", toRadio);
    radio.target = "median < 1";
    radio.met = toRadio.size() == sets.size() && !toRadio.empty() && radio.stats->median < 1.0;
    radio.note = "to the simulator's log of the frame's last byte; the pseudo-terminal carries "
                 "the bytes at once, where a serial line at 19200 baud adds 5.7 ms";
    table.add(radio);

    BenchRow answered = DistributionRow(
        "rigctl_set_answer_ms", "rigctl set frequency: request to its answer (ms)", toAnswer);
    answered.target = "median < 15";
    answered.met = !toAnswer.empty() && answered.stats->median < 15.0;
    answered.note = "the client's wait: the set is answered once the radio has acknowledged its "
                    "frame (FB), the simulator's 5 ms reply time and the line's bytes included";
    table.add(answered);

    BenchRow behind =
        DistributionRow("rigctl_get_behind_set_ms",
                        "rigctl another client's get sent during a set (ms)", getsBehindSet);
    behind.note = "a second client asks \"f\" just after the first sent its set, while the worker "
                  "runs the set's sequence";
    table.add(behind);

    table.add(MeasurePipelinedSets(rig, port));

    const BusyReads busy = ReadBesideSets(port);
    BenchRow beside = DistributionRow(
        "rigctl_get_beside_sets_ms",
        "rigctl get frequency round trip, another client setting every 200 ms (ms)", busy.readMs);
    beside.target = "p99 < 2";
    beside.met = busy.connected && busy.readMs.size() >= 100 && beside.stats->p99 < 2.0 &&
                 busy.setsAnswered == busy.setsAsked;
    std::snprintf(note, sizeof note,
                  "one client asks \"f\" every 2 ms for 10 s while a second sets the frequency "
                  "every 200 ms (%d of %d sets answered RPRT 0), each on its own thread; longest "
                  "%.3f ms",
                  busy.setsAnswered, busy.setsAsked, busy.readMs.empty() ? 0.0 : beside.stats->max);
    beside.note = note;
    table.add(beside);
    return connected && busy.connected;
}

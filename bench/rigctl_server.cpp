// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/bench_clock.h"
#include "bench/measurements.h"
#include "bench/rigctl_client.h"
#include "bench/window_rig.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

// A client of the window's rigctld-protocol server, on a thread of its own as another program
// would be: get-frequency round trips, set-frequency from the request to its frame and to its
// answer, a second client's get while a set runs, and one client's gets every 2 ms while another
// sets the frequency every 200 ms.

namespace {

constexpr int kGets = 2000;
constexpr int kSets = 100;
// SendFrequency's own pause before its frame.
constexpr double kSetPauseMs = 20.0;
// Between sets: a set is answered once its sequence (the pause, the frame, the reads of frequency
// and mode 100 ms apart) is out, about 120 ms, so that each set meets an idle worker.
constexpr auto kBetweenSets = std::chrono::milliseconds(200);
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
                toWrite.push_back(double(write.nanos - set.askedNanos) / kNanosPerMilli -
                                  kSetPauseMs);
                break;
            }
        for (const WireEvent& event : events)
            if (event.kind == WireEvent::Kind::Received && event.bytes == frame &&
                event.usec * kNanosPerMicro >= set.askedNanos) {
                toRadio.push_back(double(event.usec * kNanosPerMicro - set.askedNanos) /
                                      kNanosPerMilli -
                                  kSetPauseMs);
                break;
            }
    }

    BenchRow get =
        DistributionRow("rigctl_get_round_trip_ms", "rigctl get frequency round trip (ms)", gets);
    get.target = "median < 0.3";
    get.met = !gets.empty() && get.stats->median < 0.3;
    get.note = "a client on loopback asks \"f\" and reads the answer, one at a time";
    table.add(get);

    BenchRow write =
        DistributionRow("rigctl_set_to_write_ms",
                        "rigctl set frequency to its frame written, less 20 ms (ms)", toWrite);
    write.target = "median < 1";
    write.met = toWrite.size() == sets.size() && !toWrite.empty() && write.stats->median < 1.0;
    char note[300];
    std::snprintf(note, sizeof note,
                  "%zu of %d sets answered; from the client's request to the program's write of "
                  "the set-frequency frame, less SendFrequency's own 20 ms pause (its sleep's "
                  "lateness on a busy machine stays in)",
                  sets.size(), kSets);
    write.note = note;
    table.add(write);

    BenchRow radio =
        DistributionRow("rigctl_set_to_radio_ms",
                        "rigctl set frequency to its frame at the radio, less 20 ms (ms)", toRadio);
    radio.note = "to the simulator's log of the frame's last byte; the pseudo-terminal carries "
                 "the bytes at once, where a serial line at 19200 baud adds 5.7 ms";
    table.add(radio);

    BenchRow answered = DistributionRow(
        "rigctl_set_answer_ms", "rigctl set frequency: request to its answer (ms)", toAnswer);
    answered.note = "the client's wait: the set is answered once its frames are out (its 20 ms "
                    "pause, the frame, and the reads of frequency and mode 100 ms apart)";
    table.add(answered);

    BenchRow behind =
        DistributionRow("rigctl_get_behind_set_ms",
                        "rigctl another client's get sent during a set (ms)", getsBehindSet);
    behind.note = "a second client asks \"f\" just after the first sent its set, while the worker "
                  "runs the set's sequence";
    table.add(behind);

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

// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/bench_clock.h"
#include "bench/measurements.h"
#include "bench/rigctl_client.h"
#include "bench/window_rig.h"

#include "platform/settings.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

// An IC-7300 in CW on its USB speed: a rigctl client's b line to the first 17 frame at the
// radio, through the window's server, the radio session and the worker's Morse sender.

namespace {

constexpr int kMessages = 100;
// Each message meets a quiet line: the worker waits for the radio once it has been silent for
// 100 ms, and a posted operation ends that wait at once. The radio keys one E (at 48 WPM, 208
// ms) meanwhile; the sender does not wait for the keying.
constexpr auto kBetweenMessages = std::chrono::milliseconds(250);

const std::vector<std::uint8_t> kMorsePrefix{0xFE, 0xFE, kIc7300, 0xE0, 0x17};

} // namespace

bool MeasureMorse(const BenchOptions& options, ResultTable& table) {
    table.setSubject("bench window");
    WriteProfileInt(kSettingsSection, "meters", 0);
    WindowRig rig(options);
    rig.useIc7300();
    std::string error;
    if (!rig.open(error) || rig.sim().command("mode CW") != "ok") {
        table.add(NotRunRow("morse_to_radio_ms", "rigctl b to its 17 frame at the radio",
                            error.empty() ? "the simulator did not take CW" : error));
        return false;
    }
    const quint16 port = rig.startServer();

    std::vector<std::int64_t> lines;
    bool answered = true;
    WindowRig::RunBeside([&] {
        RigctlClient c;
        answered = c.open(port) && c.ask("L KEYSPD 48\n") == "RPRT 0\n";
        for (int i = 0; answered && i < kMessages; ++i) {
            std::this_thread::sleep_for(kBetweenMessages);
            const std::int64_t at = NowNanos();
            answered = c.send("b E\n");
            lines.push_back(at);
            answered = answered && c.readLine() == "RPRT 0\n";
        }
    });

    // From each line to the first 17 frame the radio logged after it.
    const auto& events = rig.log().refresh();
    std::vector<double> toRadio;
    for (const std::int64_t at : lines) {
        const auto frame = std::find_if(events.begin(), events.end(), [&](const WireEvent& e) {
            return e.kind == WireEvent::Kind::Received && e.usec * kNanosPerMicro >= at &&
                   e.bytes.size() > kMorsePrefix.size() &&
                   std::equal(kMorsePrefix.begin(), kMorsePrefix.end(), e.bytes.begin());
        });
        if (frame != events.end())
            toRadio.push_back(double(frame->usec * kNanosPerMicro - at) / kNanosPerMilli);
    }
    BenchRow row = DistributionRow("morse_to_radio_ms",
                                   "rigctl b to its first 17 frame at the radio (ms)", toRadio);
    row.target = "median < 1";
    row.met = answered && toRadio.size() == std::size_t(kMessages) && row.stats->median < 1.0;
    char note[300];
    std::snprintf(note, sizeof note,
                  "IC-7300 in CW at 115200; %zu of %d one-letter messages, %lld ms apart; from the "
                  "client writing its line on loopback to the simulator's log of the frame's "
                  "last byte; meters off, scope and CW panel hidden",
                  toRadio.size(), kMessages, static_cast<long long>(kBetweenMessages.count()));
    row.note = note;
    table.add(row);
    return answered;
}

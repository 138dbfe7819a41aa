// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/bench_clock.h"
#include "bench/measurements.h"
#include "bench/rigctl_client.h"
#include "bench/window_rig.h"

#include "radio/radio_session.h"
#include "stations/station_line.h"

#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

// How long the window's event loop stops while an operation is under way: a 1 ms timer on the
// window's thread stamps each pass, from just before the operation is started until the session
// has carried out everything handed to it; the stall is the longest gap between two stamps.

namespace {

constexpr int kGoalMs = 16; // one frame at 60 Hz
constexpr int kOperationTimeoutMs = 20000;
constexpr int kLeadInMs = 30;
constexpr const char* kTypedFrequency = "146.940000";
constexpr const char* kMemoryChannel = "5";

// What an operation step may use: the rig, the server's client, and the round it runs in.
struct StallContext {
    WindowRig& rig;
    RigctlClient& client;
    int round;
    std::size_t answersAwaited = 0; // the client's answer lines the step waits for

    COrvex3Dlg& window() { return rig.window(); }
    void clientSends(const std::string& lines) {
        client.send(lines);
        answersAwaited += std::size_t(std::count(lines.begin(), lines.end(), '\n'));
    }
};

using Step = std::function<void(StallContext&)>;

struct Operation {
    std::string name;
    std::string slug;
    Step prepare; // run and waited for before the measured steps; may be empty
    std::vector<Step> steps;
};

void EnterTypedFrequency(StallContext& c) {
    c.window().m_edtFrequency.setText(QString::fromLatin1(kTypedFrequency));
    c.window().operatingState().listActive = false;
    c.window().operatingState().memEditActive = false;
    c.window().OnOK();
}

std::string PipelinedSets(int round) {
    std::string lines;
    for (int i = 0; i < 50; ++i)
        lines += "F " + std::to_string(7'074'000 + 10 * i + round) + "\n";
    return lines;
}

std::vector<Operation> Operations() {
    auto click = [](auto button) {
        return Step([button](StallContext& c) { (c.window().*button).click(); });
    };
    auto hold = [](QEvent::Type type) {
        return Step([type](StallContext& c) {
            QWidget& vfo = c.window().m_btnVfo;
            RightButton(vfo, vfo.rect().center(), type);
        });
    };
    return {
        {"station tune (FM, Other offset)", "station_tune", {}, {[](StallContext& c) {
             c.window().m_lstStations.setCurrentRow(0);
             c.window().TuneSelectedStation();
         }}},
        {"SatTrack on",
         "sattrack_on",
         [](StallContext& c) { c.window().m_chkSplit.setChecked(true); },
         {[](StallContext& c) {
             c.window().m_chkSatTrack.setEnabled(true);
             c.window().m_chkSatTrack.click();
         }}},
        {"SatTrack off (not in the issue's table)", "sattrack_off", {}, {[](StallContext& c) {
             c.window().m_chkSatTrack.click();
         }}},
        {"-600", "minus_600", {}, {click(&COrvex3Dlg::m_rbMinus600)}},
        {"+600", "plus_600", {}, {click(&COrvex3Dlg::m_rbPlus600)}},
        {"-100", "minus_100", {}, {click(&COrvex3Dlg::m_rbMinus100)}},
        {"memory recall (Enter)", "memory_recall", {}, {[](StallContext& c) {
             c.window().m_edtMemory.setText(QString::fromLatin1(kMemoryChannel));
             c.window().operatingState().listActive = false;
             c.window().operatingState().memEditActive = true;
             c.window().OnOK();
             c.window().operatingState().memEditActive = false;
         }}},
        {"A=B", "a_equals_b", {}, {click(&COrvex3Dlg::m_btnAEqualsB)}},
        {"Simplex", "simplex", {}, {click(&COrvex3Dlg::m_rbSimplex)}},
        {"right-button hold (press, release)",
         "hold",
         {},
         {hold(QEvent::MouseButtonPress), hold(QEvent::MouseButtonRelease)}},
        {"VFO A/B", "vfo_ab", {}, {click(&COrvex3Dlg::m_btnVfo)}},
        {"typed frequency (Enter, +600)",
         "typed_frequency",
         click(&COrvex3Dlg::m_rbPlus600),
         {EnterTypedFrequency}},
        {"another client's F", "client_f", {}, {[](StallContext& c) {
             c.clientSends("F " + std::to_string(7'074'000 + c.round) + "\n");
         }}},
        {"another client's V", "client_v", {}, {[](StallContext& c) {
             c.clientSends(c.round % 2 == 0 ? "V VFOB\n" : "V VFOA\n");
         }}},
        {"another client's X", "client_x", {}, {[](StallContext& c) {
             c.clientSends("X USB 0\n");
         }}},
        {"another client's E 5", "client_e5", {}, {[](StallContext& c) {
             c.clientSends("E 5\n");
         }}},
        {"another client's 50 pipelined F", "client_50f", {}, {[](StallContext& c) {
             c.clientSends(PipelinedSets(c.round));
         }}},
    };
}

// Stamps every pass of the window's event loop through a 1 ms timer.
class PassStamps {
  public:
    PassStamps() {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { m_stamps.push_back(NowNanos()); });
        m_timer.start();
    }
    QTimer& timer() { return m_timer; }
    std::size_t size() const { return m_stamps.size(); }
    // The longest gap between stamps from index from on, counting the gap that spans it.
    double longestGapMs(std::size_t from) const {
        std::int64_t longest = 0;
        for (std::size_t i = std::max<std::size_t>(from, 1); i < m_stamps.size(); ++i)
            longest = std::max(longest, m_stamps[i] - m_stamps[i - 1]);
        return double(longest) / kNanosPerMilli;
    }

  private:
    QTimer m_timer;
    std::vector<std::int64_t> m_stamps;
};

// Runs the window's event loop until done() holds (checked at each pass of the timer), or for
// timeoutMs; whether done() held.
bool RunUntil(QTimer& passes, const std::function<bool()>& done, int timeoutMs) {
    QEventLoop loop;
    bool held = false;
    const auto check = QObject::connect(&passes, &QTimer::timeout, &loop, [&] {
        if (done()) {
            held = true;
            loop.quit();
        }
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(check);
    return held;
}

// Runs one step and waits until the operation is over: the client has its answers, or the
// window's operation has written to the port, and the session has nothing left to do. A
// client's set may send nothing (its VFO is already selected) but is always answered.
bool RunStep(StallContext& c, PassStamps& passes, const Step& step, bool sends = true) {
    const std::size_t writes = c.rig.port().writeCount();
    const std::size_t answered = c.client.answersArrived();
    c.client.takeArrived();
    c.answersAwaited = 0;
    step(c);
    const bool over = RunUntil(
        passes.timer(),
        [&] {
            return (!sends || c.answersAwaited > 0 || c.rig.port().writeCount() > writes) &&
                   c.client.answersArrived() - answered >= c.answersAwaited &&
                   c.rig.session().isIdle();
        },
        kOperationTimeoutMs);
    // Every set of the client's was carried out.
    std::string expected;
    for (std::size_t i = 0; i < c.answersAwaited; ++i)
        expected += "RPRT 0\n";
    return over && c.client.takeArrived() == expected;
}

} // namespace

bool MeasureWindowStalls(const BenchOptions& options, ResultTable& table) {
    const std::string station = BuildStationLine("Bench repeater", FormatFrequencyField("145.625"),
                                                 ModeText(3), NarrowText(false), 1000);
    WindowRig rig(options, {station});
    std::string error;
    if (!rig.open(error)) {
        table.add(NotRunRow("stall_station_tune_ms", "window stall", error));
        return false;
    }
    const quint16 port = rig.startServer();
    RigctlClient client;
    if (port == 0 || !client.open(port)) {
        table.add(NotRunRow("stall_station_tune_ms", "window stall", "no rigctl client"));
        return false;
    }

    PassStamps passes;
    const std::vector<Operation> operations = Operations();
    std::vector<std::vector<double>> stalls(operations.size());
    std::vector<std::vector<double>> lengths(operations.size());
    std::vector<std::string> failures;
    for (int round = 0; round < options.stallRounds; ++round) {
        for (std::size_t o = 0; o < operations.size(); ++o) {
            StallContext context{rig, client, round};
            const Operation& operation = operations[o];
            if (operation.prepare && !RunStep(context, passes, operation.prepare, false)) {
                failures.push_back(operation.name + " (its preparation)");
                continue;
            }
            RunUntil(
                passes.timer(), [] { return false; }, kLeadInMs);
            const std::size_t from = passes.size();
            const std::int64_t began = NowNanos();
            bool ran = true;
            for (const Step& step : operation.steps)
                ran = RunStep(context, passes, step) && ran;
            if (!ran) {
                failures.push_back(operation.name);
                continue;
            }
            stalls[o].push_back(passes.longestGapMs(from));
            lengths[o].push_back(double(NowNanos() - began) / kNanosPerMilli);
        }
    }

    for (std::size_t o = 0; o < operations.size(); ++o) {
        BenchRow row = DistributionRow("stall_" + operations[o].slug + "_ms",
                                       "  window stall (ms): " + operations[o].name, stalls[o]);
        row.target = "max < " + std::to_string(kGoalMs);
        row.met = !stalls[o].empty() && row.stats->max < kGoalMs;
        char note[300];
        std::snprintf(note, sizeof note,
                      "%zu rounds, a sample each: its longest gap; the operation ran %.0f ms "
                      "(median) from its start until the session was idle",
                      stalls[o].size(), Summarise(lengths[o]).median);
        row.note = o == 0 ? "a 1 ms timer on the window's thread stamps each pass of its event "
                            "loop; the stall is the longest gap between two stamps from the "
                            "operation's start until the session is idle; " +
                                std::string(note)
                          : note;
        for (const std::string& f : failures)
            if (f.rfind(operations[o].name, 0) == 0)
                row.note += "; NOT DONE in one round: " + f;
        table.add(row);
    }
    return failures.empty();
}

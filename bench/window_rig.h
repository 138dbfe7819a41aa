// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "bench/bench_options.h"
#include "bench/display_recorder.h"
#include "bench/sim_process.h"
#include "bench/timed_port.h"
#include "ui/orvex3_dlg.h"
#include "ui/window_server.h"

#include <QEvent>
#include <QPoint>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The IC-7300 the transmit, scope, Morse, controls and memory rows run against: its CI-V
// address and its top line speed.
inline constexpr int kIc7300 = 0x94;
inline constexpr long kIc7300Baud = 115200;

// The main window in this process against a fresh simulator at the line speed. The port is
// opened on the simulator's device, set to the line speed and made the window's link (with a
// clock on its writes), as the connection would leave it; the window is built without connecting,
// opened, shown, and left once the radio has answered the opening's requests. The working
// directory (and so "freqs.txt") is a temporary one.
class WindowRig {
  public:
    explicit WindowRig(const BenchOptions& options, std::vector<std::string> stationLines = {});
    // Opens the simulator's --link, a stable name, rather than its device: a re-plug needs no
    // new path.
    void openThroughLink() { m_throughLink = true; }
    // Another radio than the IC-706 at 48: its CI-V address and the simulator's model arguments
    // ({"--model", "IC-7300"}).
    void useRadio(int address, std::vector<std::string> simArgs) {
        m_address = address;
        m_simArgs = std::move(simArgs);
    }
    // The simulator's IC-7300 at this speed (its top one unless asked for another), without its
    // USB echo unless asked for.
    void useIc7300(bool echo = false, long baud = kIc7300Baud) {
        std::vector<std::string> args{"--model", "IC-7300"};
        if (!echo)
            args.emplace_back("--no-echo");
        useRadio(kIc7300, std::move(args));
        m_options.baud = baud;
    }
    ~WindowRig();
    WindowRig(const WindowRig&) = delete;
    WindowRig& operator=(const WindowRig&) = delete;

    bool open(std::string& error);

    COrvex3Dlg& window() { return *m_window; }
    RadioSession& session() { return *m_session; }
    SimProcess& sim() { return *m_sim; }
    WireLog& log() { return m_sim->log(); }
    TimedPort& port() { return *m_port; }
    DisplayRecorder& display() { return *m_display; }

    // Starts the window's rigctl server on a free port; returns the port, 0 when it could not
    // listen. Stopped before the window goes.
    quint16 startServer();
    // Runs client on a thread of its own while the window's event loop goes on, until it has
    // returned, then 200 ms more for what it asked to be done.
    static void RunBeside(const std::function<void()>& client);
    // Runs the window's event loop for this long.
    static void Settle(int ms);
    // Runs the event loop until the wire log satisfies done, or timeoutMs has passed.
    bool waitForLog(const std::function<bool(const std::vector<WireEvent>&)>& done, int timeoutMs);

  private:
    BenchOptions m_options;
    std::vector<std::string> m_stationLines;
    bool m_throughLink = false;
    int m_address = 0x48;
    std::vector<std::string> m_simArgs;
    QTemporaryDir m_dir;
    QString m_previousDir;
    std::unique_ptr<SimProcess> m_sim;
    TimedPort* m_port = nullptr;
    std::unique_ptr<RadioLink> m_link;
    std::unique_ptr<RadioSession> m_session;
    std::unique_ptr<COrvex3Dlg> m_window;
    std::unique_ptr<WindowServer> m_server;
    std::unique_ptr<DisplayRecorder> m_display;
};

// A right-button press or release at a point of the widget, through the application's events.
void RightButton(QWidget& target, QPoint local, QEvent::Type type);

// Whether a log event is a frame sent by the radio whose bytes start with prefix.
bool IsSentFrame(const WireEvent& event, const std::vector<std::uint8_t>& prefix);

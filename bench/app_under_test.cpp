// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/app_under_test.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <thread>
#include <utility>

namespace {

// Port index 4 is COM5; the radio row is the Set Serial Port dialog's own.
constexpr const char* kSettingsText = "[OrvexRadioCntl]\n"
                                      "port=4\n"
                                      "baud=%4\n"
                                      "radio=\"%5\"\n"
                                      "poll=%2\n"
                                      "pollMs=%3\n"
                                      "%6"
                                      "\n"
                                      "[Ports]\n"
                                      "COM5=%1\n";
// The Set Serial Port dialog's speeds, by index.
constexpr long kBauds[] = {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};

} // namespace

// Compares whole frames, so a longer frame that merely begins with these bytes does not match.
// Passing the last result plus one as from finds the next occurrence; a from at or past the end
// gives -1.
long IndexOfReceived(const std::vector<WireEvent>& events, const std::vector<std::uint8_t>& bytes,
                     std::size_t from) {
    for (std::size_t i = from; i < events.size(); ++i) {
        if (events[i].kind == WireEvent::Kind::Received && events[i].bytes == bytes) {
            return static_cast<long>(i);
        }
    }
    return -1;
}

// Nothing starts here. The speed comes from the options until useRadio replaces it.
AppUnderTest::AppUnderTest(const BenchOptions& options, std::vector<std::string> argv, int pollMs,
                           std::vector<std::string> simArgs)
    : m_options(options), m_argv(std::move(argv)), m_pollMs(pollMs), m_simArgs(std::move(simArgs)),
      m_baud(options.baud) {}

// Only stores the values. start gives the speed to the simulator and writes all three to the
// settings, so call this before start. Leaving out extraSettings clears the lines set by an
// earlier call.
void AppUnderTest::useRadio(std::string row, long baud, std::string extraSettings) {
    m_radioRow = std::move(row);
    m_baud = baud;
    m_extraSettings = std::move(extraSettings);
}

AppUnderTest::~AppUnderTest() {
    stop();
}

// Needs a started simulator, since the COM5 entry is the device name it reports.
bool AppUnderTest::writeSettings(std::string& error) {
    const QDir dir(m_dir.path());
    if (!dir.mkpath(QStringLiteral("config/OrvexRadioCntl")) ||
        !dir.mkpath(QStringLiteral("run"))) {
        error = "cannot make the settings and working directories";
        return false;
    }
    // The store holds the speed as an index into the dialog's list, so 19200 is written as baud=4.
    // A speed outside the list cannot be saved and fails the start.
    const auto speed = std::find(std::begin(kBauds), std::end(kBauds), m_baud);
    if (speed == std::end(kBauds)) {
        error = "the Set Serial Port dialog has no " + std::to_string(m_baud) + " baud";
        return false;
    }
    QFile file(dir.filePath(QStringLiteral("config/OrvexRadioCntl/orvex3.conf")));
    if (!file.open(QIODevice::WriteOnly)) {
        error = "cannot write the settings store";
        return false;
    }
    // Each arg call fills the lowest-numbered marker left, so the calls follow the marker numbers
    // and not the order of the lines. With m_pollMs at 0 this writes poll=0 and pollMs=500; with
    // 250 it writes poll=1 and pollMs=250.
    file.write(QString::fromLatin1(kSettingsText)
                   .arg(QString::fromStdString(m_sim->device()))
                   .arg(m_pollMs > 0 ? 1 : 0)
                   .arg(m_pollMs > 0 ? m_pollMs : 500)
                   .arg(speed - std::begin(kBauds))
                   .arg(QString::fromStdString(m_radioRow))
                   .arg(QString::fromStdString(m_extraSettings))
                   .toUtf8());
    return true;
}

bool AppUnderTest::start(std::string& error) {
    if (!m_dir.isValid()) {
        error = "no temporary directory";
        return false;
    }
    m_sim = std::make_unique<SimProcess>(m_options.simPath,
                                         m_dir.filePath(QStringLiteral("wire.log")).toStdString(),
                                         m_baud, m_simArgs);
    // The simulator goes first because writeSettings asks it for its device, and the program last
    // because it reads the settings as it starts.
    if (!m_sim->start(error) || !writeSettings(error)) {
        return false;
    }
    const std::string config = m_dir.filePath(QStringLiteral("config")).toStdString();
    return m_process.start(m_argv, {"XDG_CONFIG_HOME=" + config},
                           m_dir.filePath(QStringLiteral("run")).toStdString(),
                           m_dir.filePath(QStringLiteral("stderr.txt")).toStdString(), error);
}

// Call only after a successful start. The condition is tested before the clock, so even a timeout
// of 0 gives it one look at the log.
bool AppUnderTest::waitForLog(const std::function<bool(const std::vector<WireEvent>&)>& done,
                              int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done(m_sim->log().refresh())) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void AppUnderTest::stop() {
    // The window only ends through Quit; a signal ends the process as a killed program ends.
    m_process.stop(0);
    // No simulator exists when start was never called or found no temporary directory. The program
    // is stopped before it, so that it does not run on against a device that has gone.
    if (m_sim) {
        m_sim->stop();
    }
}

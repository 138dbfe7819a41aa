// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/app_under_test.h"

#include <QDir>
#include <QFile>

#include <chrono>
#include <thread>
#include <utility>

namespace {

// Index 4 is COM5 and 19200 baud; the radio row is the Set Serial Port dialog's own.
constexpr const char* kSettingsText = "[OrvexRadioCntl]\n"
                                      "port=4\n"
                                      "baud=4\n"
                                      "radio=\"48   -   IC-706\"\n"
                                      "poll=%2\n"
                                      "pollMs=%3\n"
                                      "\n"
                                      "[Ports]\n"
                                      "COM5=%1\n";

} // namespace

long IndexOfReceived(const std::vector<WireEvent>& events, const std::vector<std::uint8_t>& bytes,
                     std::size_t from) {
    for (std::size_t i = from; i < events.size(); ++i) {
        if (events[i].kind == WireEvent::Kind::Received && events[i].bytes == bytes) {
            return static_cast<long>(i);
        }
    }
    return -1;
}

AppUnderTest::AppUnderTest(const BenchOptions& options, std::vector<std::string> argv, int pollMs,
                           std::vector<std::string> simArgs)
    : m_options(options), m_argv(std::move(argv)), m_pollMs(pollMs), m_simArgs(std::move(simArgs)) {
}

AppUnderTest::~AppUnderTest() {
    stop();
}

bool AppUnderTest::writeSettings(std::string& error) {
    const QDir dir(m_dir.path());
    if (!dir.mkpath(QStringLiteral("config/OrvexRadioCntl")) ||
        !dir.mkpath(QStringLiteral("run"))) {
        error = "cannot make the settings and working directories";
        return false;
    }
    if (m_options.baud != 19200) {
        error = "the start-up settings name 19200 baud only";
        return false;
    }
    QFile file(dir.filePath(QStringLiteral("config/OrvexRadioCntl/orvex3.conf")));
    if (!file.open(QIODevice::WriteOnly)) {
        error = "cannot write the settings store";
        return false;
    }
    file.write(QString::fromLatin1(kSettingsText)
                   .arg(QString::fromStdString(m_sim->device()))
                   .arg(m_pollMs > 0 ? 1 : 0)
                   .arg(m_pollMs > 0 ? m_pollMs : 500)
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
                                         m_options.baud, m_simArgs);
    if (!m_sim->start(error) || !writeSettings(error)) {
        return false;
    }
    const std::string config = m_dir.filePath(QStringLiteral("config")).toStdString();
    return m_process.start(m_argv, {"XDG_CONFIG_HOME=" + config},
                           m_dir.filePath(QStringLiteral("run")).toStdString(),
                           m_dir.filePath(QStringLiteral("stderr.txt")).toStdString(), error);
}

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
    if (m_sim) {
        m_sim->stop();
    }
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/sim_process.h"

#include <utility>

namespace {

constexpr int kAnswerTimeoutMs = 5000;

} // namespace

SimProcess::SimProcess(std::string simPath, std::string logPath, long baud,
                       std::vector<std::string> extraArgs)
    : m_simPath(std::move(simPath)), m_baud(baud), m_extraArgs(std::move(extraArgs)),
      m_log(std::move(logPath)) {}

SimProcess::~SimProcess() {
    stop();
}

bool SimProcess::start(std::string& error) {
    std::vector<std::string> argv{m_simPath, "--baud",     std::to_string(m_baud),
                                  "--log",   m_log.path(), "--quit-on-eof"};
    argv.insert(argv.end(), m_extraArgs.begin(), m_extraArgs.end());
    if (!m_process.start(argv, {}, {}, {}, error)) {
        return false;
    }
    if (!m_process.readLine(m_device, kAnswerTimeoutMs) || m_device.empty()) {
        error = "the simulator " + m_simPath + " printed no device";
        m_process.stop(0);
        return false;
    }
    return true;
}

std::string SimProcess::command(const std::string& line) {
    std::string answer;
    if (!m_process.writeLine(line) || !m_process.readLine(answer, kAnswerTimeoutMs)) {
        return {};
    }
    return answer;
}

void SimProcess::stop() {
    // End of input makes it quit; it removes nothing we need, the log stays.
    m_process.stop(2000);
}

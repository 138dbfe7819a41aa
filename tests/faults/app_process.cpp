// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/faults/app_process.h"

#include "tests/faults/fault_support.h"

#include <QDeadlineTimer>
#include <QProcessEnvironment>
#include <QThread>

#include <csignal>

// Runs the built program as a child process that a test can signal, wait for and read.
// Construction only prepares environment, directory and program; start() launches it. Idleness is
// judged from outside, through /proc, by processor time and the main thread's system call.
AppProcess::AppProcess(const QString& configHome, const QString& workDir) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtimeDir.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    m_process.setProcessEnvironment(environment);
    m_process.setWorkingDirectory(workDir);
    m_process.setProgram(QStringLiteral(ORVEX3_PATH));
    m_process.setProcessChannelMode(QProcess::MergedChannels);
}

AppProcess::~AppProcess() {
    // Members are destroyed after this body, so the child is killed while its runtime directory
    // still exists.
    if (isRunning()) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

bool AppProcess::start(const QStringList& arguments) {
    m_process.setArguments(arguments);
    m_process.start();
    return m_process.waitForStarted(10000);
}

void AppProcess::sendSignal(int signalNumber) {
    // processId() is 0 when no process runs, and kill() with pid 0 would signal the test's own
    // process group.
    if (isRunning()) {
        ::kill(static_cast<pid_t>(pid()), signalNumber);
    }
}

bool AppProcess::waitForExit(int timeoutMs) {
    // waitForFinished() returns false for a process that has already ended, so that case is
    // answered first.
    return !isRunning() || m_process.waitForFinished(timeoutMs);
}

int AppProcess::exitCode() const {
    if (isRunning() || m_process.exitStatus() != QProcess::NormalExit) {
        return -1;
    }
    return m_process.exitCode();
}

QString AppProcess::output() {
    m_output += QString::fromLocal8Bit(m_process.readAll());
    return m_output;
}

namespace {

// Whether the program's main thread sits in the system call an event loop waits in. Where that
// cannot be read (another architecture, no permission), only the processor time counts.
bool MainThreadWaitsForEvents(qint64 pid) {
#if defined(__x86_64__)
    const QList<long long> waits{7, 271}; // poll, ppoll
#elif defined(__aarch64__)
    const QList<long long> waits{73}; // ppoll
#else
    const QList<long long> waits;
#endif
    const QByteArray call =
        ReadWholeFile(QStringLiteral("/proc/%1/task/%1/syscall").arg(pid)).split(' ').value(0);
    bool ok = false;
    const long long number = call.trimmed().toLongLong(&ok);
    if (waits.isEmpty() || call.isEmpty()) {
        return true;
    }
    // A thread on the processor reads "running" instead of a call number; the conversion fails and
    // it counts as not waiting.
    return ok && waits.contains(number);
}

} // namespace

bool AppProcess::waitUntilIdle(int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    long long ticks = ProcessCpuTicks(pid());
    while (isRunning() && !deadline.hasExpired()) {
        QThread::msleep(1000);
        const long long now = ProcessCpuTicks(pid());
        // Going from 250 to 251 ticks passes, 250 to 252 does not; a -1 at either end rules that
        // second out.
        if (now >= 0 && ticks >= 0 && now - ticks <= 1 && MainThreadWaitsForEvents(pid())) {
            return true;
        }
        ticks = now;
    }
    return false;
}

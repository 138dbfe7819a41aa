// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// The real program (orvex3) run as an operator runs it, offscreen: its settings store is the
// XDG_CONFIG_HOME given, its working directory (where "freqs.txt" lives) the one given.
class AppProcess {
  public:
    AppProcess(const QString& configHome, const QString& workDir);
    // Kills a program still running.
    ~AppProcess();
    AppProcess(const AppProcess&) = delete;
    AppProcess& operator=(const AppProcess&) = delete;

    bool start(const QStringList& arguments = {});
    qint64 pid() const { return m_process.processId(); }
    bool isRunning() const { return m_process.state() != QProcess::NotRunning; }
    void sendSignal(int signalNumber);
    bool waitForExit(int timeoutMs);
    // The exit status; -1 when it did not end by itself (a signal, a crash).
    int exitCode() const;
    // Its standard output and error so far.
    QString output();

    // Waits until the program sits waiting for the operator (in a dialog or its window): its
    // main thread waits in its event loop, and it used at most one clock tick of processor time
    // in a whole second.
    bool waitUntilIdle(int timeoutMs);

  private:
    QProcess m_process;
    QTemporaryDir m_runtimeDir;
    QString m_output;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <array>
#include <csignal>
#include <memory>

class QSocketNotifier;

// SIGTERM, SIGINT and SIGHUP delivered as a Qt signal on the thread that made this object, from
// its event loop. The handler itself only writes the signal's number into a pipe (all a signal
// handler may safely do); a socket notifier on the pipe's other end emits received(). While the
// object lives the three signals no longer end the process by themselves. One object at a time.
class QuitSignals : public QObject {
    Q_OBJECT
  public:
    explicit QuitSignals(QObject* parent = nullptr);
    // Puts the handlers back as they were.
    ~QuitSignals() override;
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    // False when the pipe or a handler could not be set up; the signals then act as before.
    bool isActive() const { return m_active; }

  signals:
    void received(int signalNumber);

  private:
    void drain();
    void restore();

    std::array<int, 2> m_pipe{-1, -1};
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::array<struct sigaction, 3> m_previous{};
    int m_installed = 0;
    bool m_active = false;
};

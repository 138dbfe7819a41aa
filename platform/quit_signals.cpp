// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/quit_signals.h"

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <cstdint>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr std::array<int, 3> kQuitSignals{SIGTERM, SIGINT, SIGHUP};

// The pipe's write end, for the handler; -1 while no object listens.
std::atomic<int> g_signalPipe{-1};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler reads it");

void WriteSignalNumber(int signalNumber) {
    const int saved = errno;
    const int fd = g_signalPipe.load();
    if (fd >= 0) {
        const auto byte = static_cast<std::uint8_t>(signalNumber);
        // A full pipe already holds a request; losing this one changes nothing.
        [[maybe_unused]] const ssize_t n = ::write(fd, &byte, 1);
    }
    errno = saved;
}

} // namespace

QuitSignals::QuitSignals(QObject* parent) : QObject(parent) {
    if (g_signalPipe.load() >= 0 || ::pipe2(m_pipe.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
        return;
    }
    g_signalPipe = m_pipe[1];
    m_notifier = std::make_unique<QSocketNotifier>(m_pipe[0], QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &QuitSignals::drain);

    struct sigaction action {};
    action.sa_handler = WriteSignalNumber;
    sigemptyset(&action.sa_mask);
    // Interrupted system calls go on: the rest of the program need not expect EINTR from them.
    action.sa_flags = SA_RESTART;
    for (const int signalNumber : kQuitSignals) {
        if (::sigaction(signalNumber, &action, &m_previous[m_installed]) != 0) {
            restore();
            return;
        }
        ++m_installed;
    }
    m_active = true;
}

QuitSignals::~QuitSignals() {
    restore();
}

void QuitSignals::restore() {
    // The handlers go before the pipe, so that none writes into a closed descriptor.
    while (m_installed > 0) {
        --m_installed;
        ::sigaction(kQuitSignals[m_installed], &m_previous[m_installed], nullptr);
    }
    m_active = false;
    m_notifier.reset();
    if (m_pipe[1] >= 0) {
        g_signalPipe = -1;
        ::close(m_pipe[1]);
        ::close(m_pipe[0]);
        m_pipe = {-1, -1};
    }
}

void QuitSignals::drain() {
    std::uint8_t numbers[64];
    for (;;) {
        const ssize_t n = ::read(m_pipe[0], numbers, sizeof numbers);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return;
        }
        for (ssize_t i = 0; i < n; ++i) {
            emit received(numbers[i]);
            // A slot may have ended the listening.
            if (m_pipe[0] < 0) {
                return;
            }
        }
    }
}

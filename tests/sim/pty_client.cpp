// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/sim/pty_client.h"

#include <QDeadlineTimer>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

// Carries raw bytes to and from a pseudo-terminal through one non-blocking descriptor. open sets
// the line raw, write and read loop over poll until the bytes are through or time is up, and
// exchange joins the two. A descriptor of -1 means closed, and each loop tests for it, so calls on
// a closed client end at once.
PtyClient::~PtyClient() {
    close();
}

bool PtyClient::open(const QString& device) {
    close();
    // O_NOCTTY keeps the device from becoming the test's controlling terminal.
    m_fd = ::open(device.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (m_fd < 0)
        return false;
    termios tio{};
    if (::tcgetattr(m_fd, &tio) == 0) {
        ::cfmakeraw(&tio);
        ::cfsetspeed(&tio, B19200);
        ::tcsetattr(m_fd, TCSANOW, &tio);
    }
    return true;
}

void PtyClient::close() {
    // Setting -1 afterwards makes a second close, as from the destructor, do nothing.
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

bool PtyClient::write(const QByteArray& bytes) {
    qsizetype done = 0;
    while (m_fd >= 0 && done < bytes.size()) {
        const ssize_t n = ::write(m_fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n > 0) {
            done += n;
        } else if (n < 0 && errno == EAGAIN) {
            // The line's buffer is full: wait up to 100 ms for room, then try the rest again.
            pollfd p{m_fd, POLLOUT, 0};
            ::poll(&p, 1, 100);
        } else if (!(n < 0 && errno == EINTR)) {
            return false;
        }
    }
    return m_fd >= 0;
}

QByteArray PtyClient::read(qsizetype count, int timeoutMs) {
    QByteArray got;
    QDeadlineTimer deadline(timeoutMs);
    while (m_fd >= 0 && got.size() < count) {
        pollfd p{m_fd, POLLIN, 0};
        const int wait = static_cast<int>(deadline.remainingTime());
        if (::poll(&p, 1, qMax(0, wait)) <= 0) {
            // A poll that ended early, for instance by a signal, goes round again with the time
            // left.
            if (deadline.hasExpired())
                break;
            continue;
        }
        char buffer[4096];
        // Never takes more than count, so later bytes stay in the line for the next read.
        const ssize_t n =
            ::read(m_fd, buffer, size_t(qMin<qsizetype>(sizeof buffer, count - got.size())));
        if (n > 0)
            got.append(buffer, n);
        else if (n < 0 && errno != EAGAIN && errno != EINTR)
            break;
    }
    return got;
}

QByteArray PtyClient::readFor(int ms) {
    return read(1 << 20, ms);
}

bool PtyClient::hungUp(int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (m_fd >= 0) {
        pollfd p{m_fd, POLLIN, 0};
        const int wait = static_cast<int>(qMax<qint64>(0, deadline.remainingTime()));
        if (::poll(&p, 1, wait) > 0) {
            if (p.revents & (POLLHUP | POLLERR))
                return true;
            char buffer[256];
            // Pending bytes are read and dropped; EIO also tells that the other end is closed.
            if (::read(m_fd, buffer, sizeof buffer) < 0 && errno == EIO)
                return true;
        } else if (deadline.hasExpired()) {
            return false;
        }
    }
    return false;
}

QByteArray PtyClient::exchange(const QByteArray& request, qsizetype expectedCount, int timeoutMs) {
    if (!write(request))
        return {};
    return read(expectedCount, timeoutMs);
}

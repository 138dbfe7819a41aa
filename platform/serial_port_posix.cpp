#include "platform/serial_port.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

std::string ErrnoText(const std::string& device, int error) {
    return device + ": " + std::strerror(error);
}

bool SpeedForBaud(std::uint32_t baud, speed_t& speed) {
    switch (baud) {
    case 1200:
        speed = B1200;
        return true;
    case 2400:
        speed = B2400;
        return true;
    case 4800:
        speed = B4800;
        return true;
    case 9600:
        speed = B9600;
        return true;
    case 19200:
        speed = B19200;
        return true;
    case 38400:
        speed = B38400;
        return true;
    case 57600:
        speed = B57600;
        return true;
    case 115200:
        speed = B115200;
        return true;
    default:
        return false;
    }
}

// 8 data bits, no parity, one stop bit.
void SetFrameFormat(termios& tio) {
    tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB);
    tio.c_cflag |= CS8 | CLOCAL | CREAD;
}

// The binary line: no echo, no canonical input, no signals, no character translation in either
// direction and no software flow control, which would swallow or insert 0x11 and 0x13.
void SetRawMode(termios& tio) {
    cfmakeraw(&tio);
    tio.c_iflag &= ~static_cast<tcflag_t>(IXOFF | IXANY);
    SetFrameFormat(tio);
    // Reads are paced by poll(), so read() itself never waits.
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
}

std::uint32_t ReadWaitFor(const CommTimeouts& t) {
    if (t.readInterval == kTimeoutMax && t.readTotalMultiplier == kTimeoutMax) {
        return t.readTotalConstant;
    }
    return 5;
}

} // namespace

SerialPort::SerialPort() : m_wakeFd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

SerialPort::~SerialPort() {
    close();
    if (m_wakeFd >= 0) {
        ::close(m_wakeFd);
    }
}

bool SerialPort::open(const std::string& devicePath) {
    close();
    m_device = devicePath;
    m_lastError.clear();

    // Non-blocking only while opening, so that a device waiting for carrier cannot hang us.
    const int fd = ::open(devicePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        m_lastError = ErrnoText(devicePath, errno);
        return false;
    }
    auto fail = [&](const std::string& reason) {
        ::close(fd);
        m_lastError = reason;
        return false;
    };
    if (!::isatty(fd)) {
        return fail(devicePath + ": not a serial device");
    }
    // The lock keeps out every other program that locks (and ourselves); TIOCEXCL also keeps
    // out programs that do not. The lock comes first so a refused open leaves the tty as it was.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno == EWOULDBLOCK ? EBUSY : errno;
        return fail(ErrnoText(devicePath, error));
    }
    if (::ioctl(fd, TIOCEXCL) != 0) {
        return fail(ErrnoText(devicePath, errno));
    }
    termios tio{};
    if (::tcgetattr(fd, &tio) != 0) {
        return fail(ErrnoText(devicePath, errno));
    }
    SetRawMode(tio);
    if (::tcsetattr(fd, TCSANOW, &tio) != 0) {
        return fail(ErrnoText(devicePath, errno));
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        return fail(ErrnoText(devicePath, errno));
    }
    // Whatever arrived before we opened is not an answer to anything we will send.
    ::tcflush(fd, TCIFLUSH);

    m_timeouts = kShortReadTimeouts;
    m_readWaitMs = ReadWaitFor(m_timeouts);
    m_fd = fd;
    return true;
}

bool SerialPort::isOpen() const {
    return m_fd.load() >= 0;
}

int SerialPort::read(std::uint8_t* buf, int maxBytes) {
    return waitAndRead(buf, maxBytes,
                       static_cast<int>(std::min<std::uint32_t>(m_readWaitMs.load(), INT_MAX)), -1);
}

int SerialPort::readWaiting(std::uint8_t* buf, int maxBytes, int maxWaitMs) {
    if (m_wakeFd < 0) {
        return read(buf, maxBytes); // a wait nothing could end early would hold up Quit
    }
    return waitAndRead(buf, maxBytes, std::max(maxWaitMs, 0), m_wakeFd);
}

void SerialPort::interruptRead() {
    if (m_wakeFd >= 0) {
        const std::uint64_t one = 1;
        // Fails only when interrupts already pending would overflow the count: one is enough.
        [[maybe_unused]] const ssize_t written = ::write(m_wakeFd, &one, sizeof one);
    }
}

int SerialPort::waitAndRead(std::uint8_t* buf, int maxBytes, int waitMs, int wakeFd) {
    const int fd = m_fd.load();
    if (fd < 0 || buf == nullptr || maxBytes <= 0) {
        return 0;
    }
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(waitMs);
    // A hung-up or failing line reports itself at once on every poll; it is watched no more in
    // this read, and the rest of the wait is waited out (on the wake fd alone, or asleep), which
    // keeps a reading loop from spinning on it. poll() passes over a negative descriptor.
    bool lineDown = false;

    for (;;) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd pfds[2] = {{lineDown ? -1 : fd, POLLIN, 0}, {wakeFd, POLLIN, 0}};
        const int ready = ::poll(pfds, 2, static_cast<int>(std::max<long long>(left.count(), 0)));
        if (ready == 0) {
            return 0;
        }
        if (ready < 0) {
            if (errno == EINTR) {
                continue;
            }
            std::this_thread::sleep_until(deadline);
            return 0;
        }
        if ((pfds[0].revents & POLLIN) != 0) {
            const ssize_t got = ::read(fd, buf, static_cast<size_t>(maxBytes));
            if (got > 0) {
                return static_cast<int>(got); // an interrupt pending as well ends the next wait
            }
            if (got < 0 && errno == EINTR) {
                continue;
            }
            lineDown = true;
        } else if (pfds[0].revents != 0) {
            lineDown = true;
        }
        if ((pfds[1].revents & POLLIN) != 0) {
            std::uint64_t pending = 0;
            [[maybe_unused]] const ssize_t taken = ::read(wakeFd, &pending, sizeof pending);
            return 0;
        }
    }
}

int SerialPort::write(const std::uint8_t* data, int length) {
    const int fd = m_fd.load();
    if (fd < 0 || data == nullptr || length <= 0) {
        return 0;
    }
    int written = 0;
    while (written < length) {
        const ssize_t n = ::write(fd, data + written, static_cast<size_t>(length - written));
        if (n > 0) {
            written += static_cast<int>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd pfd{fd, POLLOUT, 0};
            if (::poll(&pfd, 1, 1000) > 0) {
                continue;
            }
        }
        break;
    }
    return written;
}

bool SerialPort::configure(std::uint32_t baud) {
    const int fd = m_fd.load();
    speed_t speed{};
    if (fd < 0 || !SpeedForBaud(baud, speed)) {
        return false;
    }
    termios tio{};
    if (::tcgetattr(fd, &tio) != 0) {
        return false;
    }
    SetFrameFormat(tio);
    if (::cfsetispeed(&tio, speed) != 0 || ::cfsetospeed(&tio, speed) != 0) {
        return false;
    }
    return ::tcsetattr(fd, TCSADRAIN, &tio) == 0;
}

CommTimeouts SerialPort::timeouts() const {
    return m_timeouts;
}

void SerialPort::setTimeouts(const CommTimeouts& timeouts) {
    m_timeouts = timeouts;
    m_readWaitMs = ReadWaitFor(timeouts);
}

void SerialPort::close() {
    const int fd = m_fd.exchange(-1);
    if (fd >= 0) {
        // A reader waiting on the line lets go of it rather than wait out its time.
        interruptRead();
        ::ioctl(fd, TIOCNXCL);
        ::close(fd);
    }
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/serial_port.h"

#include "platform/port_diagnosis.h"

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

// The speed and frame format on an open descriptor.
bool ConfigureDescriptor(int fd, speed_t speed) {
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

constexpr const char* kUnplugged = "cable unplugged";

bool IsHungUp(int fd) {
    pollfd pfd{fd, 0, 0};
    return ::poll(&pfd, 1, 0) > 0 && (pfd.revents & POLLHUP) != 0;
}

// Why a read or write on fd failed with error. A USB adapter pulled out hangs the line up and
// then reports the device gone; a pseudo-terminal whose far end closed reports a hang-up too.
std::string FailureReason(const std::string& device, int fd, int error) {
    if (error == ENXIO || error == ENODEV || IsHungUp(fd)) {
        return kUnplugged;
    }
    return ErrnoText(device, error);
}

// Waits up to waitMs for an interrupt on wakeFd and takes it.
void WaitForWake(int wakeFd, int waitMs) {
    pollfd pfd{wakeFd, POLLIN, 0};
    int ready = 0;
    do {
        ready = ::poll(&pfd, 1, waitMs);
    } while (ready < 0 && errno == EINTR);
    if (ready > 0) {
        std::uint64_t pending = 0;
        [[maybe_unused]] const ssize_t taken = ::read(wakeFd, &pending, sizeof pending);
    }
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
    letGoOfLine();
    std::unique_lock lock(m_fdLock);
    closeLocked();
    {
        std::lock_guard texts(m_textMutex);
        m_device = devicePath;
        m_lastError.clear();
        m_lastErrorCode = 0;
        m_failure.clear();
    }
    m_baud = 0;
    if (!openLocked(devicePath)) {
        return false;
    }
    m_timeouts = kShortReadTimeouts;
    m_readWaitMs = ReadWaitFor(m_timeouts);
    return true;
}

bool SerialPort::reopen() {
    letGoOfLine();
    std::unique_lock lock(m_fdLock);
    closeLocked();
    const std::string devicePath = device();
    if (devicePath.empty()) {
        return false;
    }
    if (!openLocked(devicePath)) {
        // A device that is not there (yet) leaves the reason the line went down; one that is
        // there and refuses us (busy, no permission) is the reason now.
        if (::access(devicePath.c_str(), F_OK) == 0) {
            setFailure(lastError());
        }
        return false;
    }
    speed_t speed{};
    if (const std::uint32_t baud = m_baud;
        baud != 0 && SpeedForBaud(baud, speed) && !ConfigureDescriptor(m_fd.load(), speed)) {
        const int error = errno;
        setLastError(ErrnoText(devicePath, error), error);
        closeLocked();
        return false;
    }
    setFailure({});
    return true;
}

bool SerialPort::canReopen() const {
    const std::string path = device();
    return !path.empty() && !path.starts_with("/dev/pts/");
}

bool SerialPort::openLocked(const std::string& devicePath) {
    // Non-blocking only while opening, so that a device waiting for carrier cannot hang us.
    const int fd = ::open(devicePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        setLastError(ErrnoText(devicePath, error), error);
        return false;
    }
    auto fail = [&](const std::string& reason, int error) {
        ::close(fd);
        setLastError(reason, error);
        return false;
    };
    auto failWithErrno = [&] {
        const int error = errno;
        return fail(ErrnoText(devicePath, error), error);
    };
    if (!::isatty(fd)) {
        return fail(devicePath + ": not a serial device", ENOTTY);
    }
    // The lock keeps out every other program that locks (and ourselves); TIOCEXCL also keeps
    // out programs that do not. The lock comes first so a refused open leaves the tty as it was.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno == EWOULDBLOCK ? EBUSY : errno;
        return fail(ErrnoText(devicePath, error), error);
    }
    // TIOCEXCL keeps out those who come after; a program that opened the device before us,
    // without a lock, would read the radio's answers too. It is looked for first, so that the
    // refused open does not leave the device exclusive to that program.
    if (const std::string opener = FindOtherOpener(devicePath); !opener.empty()) {
        return fail(devicePath + ": in use by " + opener, EBUSY);
    }
    if (::ioctl(fd, TIOCEXCL) != 0) {
        return failWithErrno();
    }
    termios tio{};
    if (::tcgetattr(fd, &tio) != 0) {
        return failWithErrno();
    }
    SetRawMode(tio);
    if (::tcsetattr(fd, TCSANOW, &tio) != 0) {
        return failWithErrno();
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        return failWithErrno();
    }
    // Whatever arrived before we opened is not an answer to anything we will send.
    ::tcflush(fd, TCIFLUSH);
    setLastError({}, 0);
    m_fd = fd;
    ++m_opening;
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
    if (buf == nullptr || maxBytes <= 0) {
        return 0;
    }
    std::shared_lock lock(m_fdLock);
    const int fd = m_fd.load();
    const std::uint64_t opening = m_opening;
    if (fd < 0) {
        lock.unlock();
        if (wakeFd >= 0) {
            WaitForWake(wakeFd, waitMs);
        }
        return 0;
    }
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(waitMs);
    std::string failed;
    while (failed.empty()) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd pfds[2] = {{fd, POLLIN, 0}, {wakeFd, POLLIN, 0}};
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
        const short line = pfds[0].revents;
        if ((line & POLLIN) != 0) {
            const ssize_t got = ::read(fd, buf, static_cast<size_t>(maxBytes));
            if (got > 0) {
                return static_cast<int>(got); // an interrupt pending as well ends the next wait
            }
            if (got < 0 && errno == EINTR) {
                continue;
            }
            // Readable with nothing to read is the end of the line: a hang-up.
            const int error = got == 0 ? 0 : errno;
            failed = error == 0 ? std::string(kUnplugged) : FailureReason(device(), fd, error);
        } else if ((line & POLLHUP) != 0) {
            failed = kUnplugged;
        } else if (line != 0) {
            failed = FailureReason(device(), fd, EIO);
        } else if ((pfds[1].revents & POLLIN) != 0) {
            std::uint64_t pending = 0;
            [[maybe_unused]] const ssize_t taken = ::read(wakeFd, &pending, sizeof pending);
            return 0;
        }
    }
    // The line is given up. Later reads find the port closed; a waiting one then waits on the
    // interrupt alone, so a reading loop does not spin on a dead line.
    lock.unlock();
    failLine(opening, failed);
    return 0;
}

int SerialPort::write(const std::uint8_t* data, int length) {
    if (data == nullptr || length <= 0) {
        return 0;
    }
    std::shared_lock lock(m_fdLock);
    const int fd = m_fd.load();
    const std::uint64_t opening = m_opening;
    if (fd < 0) {
        return 0;
    }
    int written = 0;
    std::string failed;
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
            break; // a line held up by flow control is slow, not failed
        }
        const int error = n < 0 ? errno : EIO;
        failed = FailureReason(device(), fd, error);
        break;
    }
    if (!failed.empty()) {
        lock.unlock();
        failLine(opening, failed);
    }
    return written;
}

void SerialPort::failLine(std::uint64_t opening, const std::string& reason) {
    interruptRead(); // a waiting read on the reader's thread lets go of the line
    std::unique_lock lock(m_fdLock);
    if (opening != m_opening || !isOpen()) {
        return; // closed or reopened meanwhile, perhaps under the same descriptor number
    }
    closeLocked();
    setFailure(reason);
}

bool SerialPort::configure(std::uint32_t baud) {
    std::shared_lock lock(m_fdLock);
    const int fd = m_fd.load();
    speed_t speed{};
    if (fd < 0 || !SpeedForBaud(baud, speed) || !ConfigureDescriptor(fd, speed)) {
        return false;
    }
    m_baud = baud;
    return true;
}

CommTimeouts SerialPort::timeouts() const {
    return m_timeouts;
}

void SerialPort::setTimeouts(const CommTimeouts& timeouts) {
    m_timeouts = timeouts;
    m_readWaitMs = ReadWaitFor(timeouts);
}

void SerialPort::close() {
    letGoOfLine();
    std::unique_lock lock(m_fdLock);
    closeLocked();
    setFailure({});
}

void SerialPort::letGoOfLine() {
    // A reader waiting on the line lets go of it rather than wait out its time; with no line
    // there is no wait to end, and no interrupt is left to cut the next one short.
    if (isOpen()) {
        interruptRead();
    }
}

void SerialPort::closeLocked() {
    const int fd = m_fd.exchange(-1);
    if (fd >= 0) {
        ::ioctl(fd, TIOCNXCL);
        ::close(fd);
    }
}

std::string SerialPort::device() const {
    std::lock_guard lock(m_textMutex);
    return m_device;
}

std::string SerialPort::lastError() const {
    std::lock_guard lock(m_textMutex);
    return m_lastError;
}

std::string SerialPort::failure() const {
    std::lock_guard lock(m_textMutex);
    return m_failure;
}

int SerialPort::lastErrorCode() const {
    std::lock_guard lock(m_textMutex);
    return m_lastErrorCode;
}

void SerialPort::setLastError(const std::string& reason, int code) {
    std::lock_guard lock(m_textMutex);
    m_lastError = reason;
    m_lastErrorCode = code;
}

void SerialPort::setFailure(const std::string& reason) {
    std::lock_guard lock(m_textMutex);
    m_failure = reason;
}

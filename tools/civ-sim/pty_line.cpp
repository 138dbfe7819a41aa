#include "tools/civ-sim/pty_line.h"
#include "tools/civ-sim/write_all.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace civsim {

PtyLine::~PtyLine() {
    removeLink();
    if (m_master >= 0)
        ::close(m_master);
}

bool PtyLine::open(const std::string& linkPath, std::string& error) {
    int slave = -1;
    char name[PATH_MAX] = {};
    if (::openpty(&m_master, &slave, name, nullptr, nullptr) != 0) {
        error = std::string("cannot open a pseudo-terminal: ") + std::strerror(errno);
        return false;
    }
    // Raw from the start: with the default line discipline the device would echo our own bytes
    // back to us until the client sets its line up. The settings stay with the device.
    termios tio{};
    if (::tcgetattr(slave, &tio) == 0) {
        ::cfmakeraw(&tio);
        ::tcsetattr(slave, TCSANOW, &tio);
    }
    ::close(slave);
    ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
    ::fcntl(m_master, F_SETFD, FD_CLOEXEC);
    m_devicePath = name;
    return linkPath.empty() || makeLink(linkPath, error);
}

bool PtyLine::makeLink(const std::string& linkPath, std::string& error) {
    struct stat st {};
    if (::lstat(linkPath.c_str(), &st) == 0) {
        // Replace a stale link of an earlier run, never a real file.
        if (!S_ISLNK(st.st_mode)) {
            error = "will not replace " + linkPath + ": it exists and is not a symbolic link";
            return false;
        }
        ::unlink(linkPath.c_str());
    }
    if (::symlink(m_devicePath.c_str(), linkPath.c_str()) != 0) {
        error = "cannot make the link " + linkPath + ": " + std::strerror(errno);
        return false;
    }
    m_linkPath = linkPath;
    return true;
}

void PtyLine::removeLink() {
    if (m_linkPath.empty())
        return;
    // Only our own link: another run may have taken the name over since.
    char target[PATH_MAX] = {};
    const ssize_t n = ::readlink(m_linkPath.c_str(), target, sizeof target - 1);
    if (n > 0 && std::string(target, static_cast<std::size_t>(n)) == m_devicePath)
        ::unlink(m_linkPath.c_str());
    m_linkPath.clear();
}

bool PtyLine::clientAttached() const {
    pollfd p{m_master, POLLIN, 0};
    if (::poll(&p, 1, 0) < 0)
        return false;
    return (p.revents & (POLLHUP | POLLERR | POLLNVAL)) == 0;
}

bool PtyLine::readAvailable(Bytes& into) {
    std::uint8_t buffer[4096];
    for (;;) {
        const ssize_t n = ::read(m_master, buffer, sizeof buffer);
        if (n > 0) {
            into.insert(into.end(), buffer, buffer + n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN)
            return true;
        return false; // EIO: the client has closed the device
    }
}

std::size_t PtyLine::write(const std::uint8_t* data, std::size_t size) {
    return WriteAll(m_master, data, size);
}

} // namespace civsim

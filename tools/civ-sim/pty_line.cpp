// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/civ-sim/pty_line.h"
#include "tools/civ-sim/write_all.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>
#include <utility>

namespace civsim {

PtyLine::~PtyLine() {
    removeLink();
    closeMaster();
}

bool PtyLine::open(const std::string& linkPath, std::string& error) {
    if (!openPty(m_master, m_devicePath, error))
        return false;
    m_linkPath = linkPath;
    return linkPath.empty() || makeLink(linkPath, error);
}

bool PtyLine::openPty(int& master, std::string& name, std::string& error) const {
    int slave = -1;
    char path[PATH_MAX] = {};
    if (::openpty(&master, &slave, path, nullptr, nullptr) != 0) {
        error = std::string("cannot open a pseudo-terminal: ") + std::strerror(errno);
        master = -1;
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
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    ::fcntl(master, F_SETFD, FD_CLOEXEC);
    name = path;
    return true;
}

void PtyLine::vanish() {
    removeLink();
    closeMaster();
    m_lastDevicePath = std::exchange(m_devicePath, {});
}

bool PtyLine::appear(std::string& error) {
    int master = -1;
    std::string name;
    if (!openPty(master, name, error))
        return false;
    if (name == m_lastDevicePath) {
        // The kernel handed out the freed number again; a replugged device seldom keeps it, and
        // the tests want to see a new node. Holding this one, take the next.
        int other = -1;
        std::string otherName;
        const bool got = openPty(other, otherName, error);
        ::close(master);
        if (!got)
            return false;
        master = other;
        name = otherName;
    }
    m_master = master;
    m_devicePath = name;
    if (!m_linkPath.empty() && !makeLink(m_linkPath, error)) {
        closeMaster();
        m_devicePath.clear();
        return false;
    }
    return true;
}

bool PtyLine::replace(std::string& error) {
    int master = -1;
    std::string name;
    if (!openPty(master, name, error))
        return false;
    if (m_linked && !moveLink(name, error)) {
        ::close(master);
        return false;
    }
    closeMaster();
    m_master = master;
    m_devicePath = name;
    return true;
}

void PtyLine::closeMaster() {
    if (m_master >= 0)
        ::close(m_master);
    m_master = -1;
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
    m_linked = true;
    return true;
}

bool PtyLine::moveLink(const std::string& target, std::string& error) {
    // A new link beside the old, renamed over it: the path never points nowhere.
    const std::string temporary = m_linkPath + ".new-" + std::to_string(::getpid());
    ::unlink(temporary.c_str());
    if (::symlink(target.c_str(), temporary.c_str()) != 0 ||
        ::rename(temporary.c_str(), m_linkPath.c_str()) != 0) {
        error = "cannot move the link " + m_linkPath + ": " + std::strerror(errno);
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

void PtyLine::removeLink() {
    if (!m_linked)
        return;
    m_linked = false;
    // Only our own link: another run may have taken the name over since.
    char target[PATH_MAX] = {};
    const ssize_t n = ::readlink(m_linkPath.c_str(), target, sizeof target - 1);
    if (n > 0 && std::string(target, static_cast<std::size_t>(n)) == m_devicePath)
        ::unlink(m_linkPath.c_str());
}

bool PtyLine::clientAttached() const {
    if (m_master < 0)
        return false;
    pollfd p{m_master, POLLIN, 0};
    if (::poll(&p, 1, 0) < 0)
        return false;
    return (p.revents & (POLLHUP | POLLERR | POLLNVAL)) == 0;
}

bool PtyLine::readAvailable(Bytes& into) {
    if (m_master < 0)
        return false;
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
    return m_master >= 0 ? WriteAll(m_master, data, size) : size;
}

} // namespace civsim

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

// A pseudo-terminal whose far end (the master) the test holds: the port under test opens
// device(). Closing the master is a line whose far end has gone.
class PtyPair {
  public:
    PtyPair() {
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (m_master >= 0 && ::grantpt(m_master) == 0 && ::unlockpt(m_master) == 0) {
            const char* name = ::ptsname(m_master);
            m_device = name != nullptr ? name : "";
        }
    }
    ~PtyPair() { closeMaster(); }
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    bool isValid() const { return m_master >= 0 && !m_device.empty(); }
    int master() const { return m_master; }
    const std::string& device() const { return m_device; }

    void closeMaster() {
        if (m_master >= 0) {
            ::close(m_master);
            m_master = -1;
        }
    }

  private:
    int m_master = -1;
    std::string m_device;
};

// Everything the master can read within waitMs of silence.
inline std::vector<std::uint8_t> DrainMaster(int master, int waitMs = 50) {
    std::vector<std::uint8_t> bytes;
    for (;;) {
        pollfd pfd{master, POLLIN, 0};
        if (::poll(&pfd, 1, waitMs) <= 0) {
            return bytes;
        }
        std::uint8_t buf[512];
        const ssize_t n = ::read(master, buf, sizeof buf);
        if (n <= 0) {
            return bytes;
        }
        bytes.insert(bytes.end(), buf, buf + n);
    }
}

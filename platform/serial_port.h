// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/port.h"

#include <atomic>
#include <mutex>
#include <shared_mutex>
#include <string>

// A POSIX serial device in raw binary mode. The open is exclusive: a second open of the same
// device fails cleanly. Reads follow the time-outs record; a new port starts with the short
// read of the radio link (return at once with what has arrived, else wait up to 5 ms).
// readWaiting() waits beside the device on an eventfd that interruptRead() and close() signal;
// on a closed port it waits on the eventfd alone, so a reader of a closed port neither spins
// nor holds up a stop.
//
// One thread may read while another writes and a third closes or reopens: every use of the
// descriptor holds a shared lock, and close, open and reopen swap it under the exclusive lock,
// so no read or write ever reaches a descriptor number that has been closed (and perhaps given
// to another file since). A hang-up, a read or write error or a device that went away closes
// the port from within the read or write that met it; failure() then says why.
class SerialPort : public Port {
  public:
    SerialPort();
    ~SerialPort() override;
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // Closes what it held first. On failure lastError() says why, e.g.
    // "/dev/ttyUSB0: Permission denied".
    bool open(const std::string& devicePath);

    bool isOpen() const override;
    int read(std::uint8_t* buf, int maxBytes) override;
    int readWaiting(std::uint8_t* buf, int maxBytes, int maxWaitMs) override;
    void interruptRead() override;
    int write(const std::uint8_t* data, int length) override;
    bool configure(std::uint32_t baud) override;
    CommTimeouts timeouts() const override;
    void setTimeouts(const CommTimeouts& timeouts) override;
    void close() override;
    std::string device() const override;
    std::string lastError() const override;
    int lastErrorCode() const override;
    std::string failure() const override;
    bool reopen() override;
    // Not for a pseudo-terminal named by its own /dev/pts path: once hung up it is gone, and
    // the kernel hands its number to the next terminal opened, which is not the radio. A
    // stable link to one (the simulator's --link) is reopened like any device.
    bool canReopen() const override;

  private:
    // Reads what has arrived, waiting up to waitMs for a first byte; a wakeFd of -1 is no
    // interrupt.
    int waitAndRead(std::uint8_t* buf, int maxBytes, int waitMs, int wakeFd);
    // Opens devicePath into m_fd; the exclusive lock is held and no descriptor is.
    bool openLocked(const std::string& devicePath);
    void closeLocked();
    // Ends a wait on the line held, before the exclusive lock is taken to change it.
    void letGoOfLine();
    // Closes the line that a read or write found failing, unless another thread has closed it
    // or opened another since that opening; no lock is held.
    void failLine(std::uint64_t opening, const std::string& reason);
    void setLastError(const std::string& reason, int code);
    void setFailure(const std::string& reason);

    // Held shared by every read, write and configure; exclusively to change m_fd.
    mutable std::shared_mutex m_fdLock;
    std::atomic<int> m_fd{-1};
    std::uint64_t m_opening = 0; // counts the opens; changes under the exclusive lock only
    const int m_wakeFd;          // readable while an interrupt is pending; -1 if none could be made
    std::atomic<std::uint32_t> m_readWaitMs{5};
    std::atomic<std::uint32_t> m_baud{0}; // the speed last set; 0 when none was
    CommTimeouts m_timeouts = kShortReadTimeouts;
    // The texts a caption shows, read on any thread.
    mutable std::mutex m_textMutex;
    std::string m_device;
    std::string m_lastError;
    int m_lastErrorCode = 0;
    std::string m_failure;
};

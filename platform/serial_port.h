#pragma once

#include "platform/port.h"

#include <atomic>
#include <string>

// A POSIX serial device in raw binary mode. The open is exclusive: a second open of the same
// device fails cleanly. Reads follow the time-outs record; a new port starts with the short
// read of the radio link (return at once with what has arrived, else wait up to 5 ms).
// readWaiting() waits beside the device on an eventfd that interruptRead() and close() signal.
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
    std::string device() const override { return m_device; }
    std::string lastError() const override { return m_lastError; }

  private:
    // Reads what has arrived, waiting up to waitMs for a first byte; a wakeFd of -1 is no
    // interrupt.
    int waitAndRead(std::uint8_t* buf, int maxBytes, int waitMs, int wakeFd);

    std::atomic<int> m_fd{-1};
    const int m_wakeFd; // readable while an interrupt is pending; -1 if none could be made
    std::atomic<std::uint32_t> m_readWaitMs{5};
    CommTimeouts m_timeouts = kShortReadTimeouts;
    std::string m_device;
    std::string m_lastError;
};

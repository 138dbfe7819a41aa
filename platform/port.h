// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

// The port's read and write time-outs, in the order the radio link keeps them (milliseconds;
// the multipliers are milliseconds per byte). With interval and multiplier at kTimeoutMax and a
// constant c, a read returns at once with what has arrived, or waits up to c ms for a first byte.
struct CommTimeouts {
    std::uint32_t readInterval = 0;
    std::uint32_t readTotalMultiplier = 0;
    std::uint32_t readTotalConstant = 0;
    std::uint32_t writeTotalMultiplier = 0;
    std::uint32_t writeTotalConstant = 0;
};
inline constexpr std::uint32_t kTimeoutMax = 0xFFFFFFFFu;
// The short read the radio link needs: at once with what has arrived, else up to 5 ms.
inline constexpr CommTimeouts kShortReadTimeouts{kTimeoutMax, kTimeoutMax, 5, 0, 0};

// A byte pipe to the radio. The serial port implements it; tests put a recorder in its place.
// One thread may read while another writes. A port that failed to open or is closed reads
// nothing and writes nothing.
class Port {
  public:
    virtual ~Port() = default;

    virtual bool isOpen() const = 0;
    // Returns the number of bytes placed in buf (0 when nothing came or the port is not open).
    virtual int read(std::uint8_t* buf, int maxBytes) = 0;
    // A read for a quiet line: returns at once with what has arrived, else waits up to maxWaitMs
    // for a first byte, whatever the time-outs say, or until interruptRead() cuts it short. A
    // port that cannot wait longer reads as read() does.
    virtual int readWaiting(std::uint8_t* buf, int maxBytes, int /*maxWaitMs*/) {
        return read(buf, maxBytes);
    }
    // Ends a readWaiting() under way on another thread, or the next one when none is: the wait
    // returns with what has arrived, possibly nothing. Safe from any thread.
    virtual void interruptRead() {}
    // Writes the whole block; returns the number of bytes written.
    virtual int write(const std::uint8_t* data, int length) = 0;
    // Sets the speed with 8 data bits, no parity, one stop bit. A speed the port does not take
    // (0 among them) is refused and the previous settings stay.
    virtual bool configure(std::uint32_t baud) = 0;
    virtual CommTimeouts timeouts() const = 0;
    virtual void setTimeouts(const CommTimeouts& timeouts) = 0;
    virtual void close() = 0;
    // Device path, and why the last open failed (empty when it did not).
    virtual std::string device() const = 0;
    virtual std::string lastError() const = 0;
    // The errno behind lastError() (ENOTTY for a device that is not a serial port), 0 when the
    // last open did not fail or the port cannot tell.
    virtual int lastErrorCode() const { return 0; }
    // Why an open line stopped working ("cable unplugged" for a hang-up or a device that went
    // away, else the error, e.g. "/dev/ttyUSB0: Input/output error"). A port that fails closes
    // itself, so nothing more goes out on it; the reason stays until close() or an open.
    virtual std::string failure() const { return {}; }
    // Opens the device last opened once more, as exclusively as before, at the speed last
    // configured and with the time-outs in force. False, with lastError(), while it cannot be
    // opened; failure() then names a device that is there but refuses. A port that cannot
    // reopen always says false.
    virtual bool reopen() { return false; }
    // Whether a reopen may find the device again once it has failed.
    virtual bool canReopen() const { return false; }
};

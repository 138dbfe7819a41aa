// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/port.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

// The window's port with a clock on its writes: each write's bytes and the moment the program
// handed them over, so that the program's own pacing can be told from the line's delivery.
// Everything else goes straight to the port it wraps.
class TimedPort : public Port {
  public:
    struct Write {
        std::int64_t nanos = 0;
        std::vector<std::uint8_t> bytes;
    };

    explicit TimedPort(std::unique_ptr<Port> inner) : m_inner(std::move(inner)) {}

    bool isOpen() const override { return m_inner->isOpen(); }
    int read(std::uint8_t* buf, int maxBytes) override { return m_inner->read(buf, maxBytes); }
    int readWaiting(std::uint8_t* buf, int maxBytes, int maxWaitMs) override {
        return m_inner->readWaiting(buf, maxBytes, maxWaitMs);
    }
    void interruptRead() override { m_inner->interruptRead(); }
    int write(const std::uint8_t* data, int length) override;
    bool configure(std::uint32_t baud) override { return m_inner->configure(baud); }
    CommTimeouts timeouts() const override { return m_inner->timeouts(); }
    void setTimeouts(const CommTimeouts& t) override { m_inner->setTimeouts(t); }
    void close() override { m_inner->close(); }
    std::string device() const override { return m_inner->device(); }
    std::string lastError() const override { return m_inner->lastError(); }
    std::string failure() const override { return m_inner->failure(); }
    bool reopen() override { return m_inner->reopen(); }
    bool canReopen() const override { return m_inner->canReopen(); }

    std::vector<Write> writes() const;
    std::size_t writeCount() const;

  private:
    std::unique_ptr<Port> m_inner;
    mutable std::mutex m_mutex;
    std::vector<Write> m_writes;
};

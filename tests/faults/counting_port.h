// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/port.h"

#include <atomic>
#include <memory>

// A port in front of another that counts what passes: how often it was read (short reads and
// waiting reads alike), written and reopened, and how many bytes the writes placed. The reader's
// passes over a dead line show in reads().
class CountingPort : public Port {
  public:
    explicit CountingPort(std::unique_ptr<Port> inner) : m_inner(std::move(inner)) {}

    long long reads() const { return m_reads; }
    long long writes() const { return m_writes; }
    long long bytesWritten() const { return m_bytesWritten; }
    long long reopens() const { return m_reopens; }

    bool isOpen() const override { return m_inner->isOpen(); }
    int read(std::uint8_t* buf, int maxBytes) override {
        ++m_reads;
        return m_inner->read(buf, maxBytes);
    }
    int write(const std::uint8_t* data, int length) override {
        ++m_writes;
        const int written = m_inner->write(data, length);
        m_bytesWritten += written;
        return written;
    }
    int readWaiting(std::uint8_t* buf, int maxBytes, int maxWaitMs) override {
        ++m_reads;
        return m_inner->readWaiting(buf, maxBytes, maxWaitMs);
    }
    void interruptRead() override { m_inner->interruptRead(); }
    bool configure(std::uint32_t baud) override { return m_inner->configure(baud); }
    CommTimeouts timeouts() const override { return m_inner->timeouts(); }
    void setTimeouts(const CommTimeouts& timeouts) override { m_inner->setTimeouts(timeouts); }
    void close() override { m_inner->close(); }
    std::string device() const override { return m_inner->device(); }
    std::string lastError() const override { return m_inner->lastError(); }
    std::string failure() const override { return m_inner->failure(); }
    bool canReopen() const override { return m_inner->canReopen(); }
    bool reopen() override {
        ++m_reopens;
        return m_inner->reopen();
    }

  private:
    std::unique_ptr<Port> m_inner;
    std::atomic<long long> m_reads{0};
    std::atomic<long long> m_writes{0};
    std::atomic<long long> m_bytesWritten{0};
    std::atomic<long long> m_reopens{0};
};

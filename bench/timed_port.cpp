// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/timed_port.h"

#include "bench/bench_clock.h"

int TimedPort::write(const std::uint8_t* data, int length) {
    const std::int64_t at = NowNanos();
    const int written = m_inner->write(data, length);
    if (length > 0) {
        std::lock_guard lock(m_mutex);
        m_writes.push_back({at, std::vector<std::uint8_t>(data, data + length)});
    }
    return written;
}

std::vector<TimedPort::Write> TimedPort::writes() const {
    std::lock_guard lock(m_mutex);
    return m_writes;
}

std::size_t TimedPort::writeCount() const {
    std::lock_guard lock(m_mutex);
    return m_writes.size();
}

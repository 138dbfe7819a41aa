// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/civ-sim/output_queue.h"

#include <algorithm>

namespace civsim {

void OutputQueue::push(Bytes bytes, Nanos notBefore, Kind kind) {
    if (bytes.empty())
        return;
    // Keep the queue in time order, but never ahead of a chunk that has started to go out.
    auto pos = m_chunks.begin();
    while (pos != m_chunks.end() && (pos->started || pos->chunk.notBefore <= notBefore))
        ++pos;
    m_chunks.insert(pos, Pending{{std::move(bytes), notBefore, kind}});
}

Nanos OutputQueue::dueAt(const Pending& pending, std::size_t byteIndex) const {
    // A byte is handed over once it has had its time on the line.
    return pending.startedAt + static_cast<Nanos>(byteIndex + 1) * m_byteNanos;
}

std::optional<Nanos> OutputQueue::pump(Nanos now, const Writer& write, const Sent& sent) {
    while (!m_chunks.empty()) {
        Pending& front = m_chunks.front();
        if (!front.started) {
            if (front.chunk.notBefore > now)
                return front.chunk.notBefore;
            front.started = true;
            front.startedAt = std::max(front.chunk.notBefore, m_lineFreeAt);
        } else if (m_blocked) {
            // The reader fell behind; carry on at line speed from here rather than in a burst.
            front.startedAt = now - static_cast<Nanos>(front.written) * m_byteNanos;
        }
        const std::size_t size = front.chunk.bytes.size();
        std::size_t due = size;
        if (m_byteNanos > 0) {
            due = front.written;
            while (due < size && dueAt(front, due) <= now)
                ++due;
        }
        if (due > front.written) {
            const std::size_t wanted = due - front.written;
            const std::size_t took = write(front.chunk.bytes.data() + front.written, wanted);
            front.written += took;
            m_blocked = took < wanted;
            if (m_blocked)
                return std::nullopt;
        }
        if (front.written < size)
            return dueAt(front, front.written);
        m_lineFreeAt =
            m_byteNanos > 0 ? front.startedAt + static_cast<Nanos>(size) * m_byteNanos : now;
        const Chunk done = std::move(front.chunk);
        m_chunks.pop_front();
        sent(done, now);
    }
    return std::nullopt;
}

} // namespace civsim

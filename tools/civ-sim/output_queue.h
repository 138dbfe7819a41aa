// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tools/civ-sim/clock.h"
#include "tools/civ-sim/hex.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>

namespace civsim {

// Bytes waiting to go out on the line, each batch (a chunk: one frame, or one echo) not before
// its time. Chunks go out whole and one at a time, earliest first; with a byte time set, every
// byte takes that long on the line, as at a real line speed.
class OutputQueue {
  public:
    enum class Kind { Echo, Answer, Report, Raw, Scope };

    struct Chunk {
        Bytes bytes;
        Nanos notBefore = 0;
        Kind kind = Kind::Echo;
    };

    // Writes what it can and returns how many bytes it took (fewer when the line is full).
    using Writer = std::function<std::size_t(const std::uint8_t* data, std::size_t size)>;
    // Told of each chunk once its last byte has gone.
    using Sent = std::function<void(const Chunk& chunk, Nanos at)>;

    // byteNanos 0: bytes go as fast as the line takes them.
    explicit OutputQueue(Nanos byteNanos) : m_byteNanos(byteNanos) {}

    void push(Bytes bytes, Nanos notBefore, Kind kind);

    // Sends every byte that is due by now; returns when the next byte falls due, if any.
    std::optional<Nanos> pump(Nanos now, const Writer& write, const Sent& sent);

    // The last write did not take everything: wait until the line can take more.
    bool blocked() const { return m_blocked; }
    bool empty() const { return m_chunks.empty(); }

  private:
    struct Pending {
        Chunk chunk;
        bool started = false;
        Nanos startedAt = 0;
        std::size_t written = 0;
    };

    Nanos dueAt(const Pending& pending, std::size_t byteIndex) const;

    std::deque<Pending> m_chunks;
    Nanos m_byteNanos;
    Nanos m_lineFreeAt = 0;
    bool m_blocked = false;
};

} // namespace civsim

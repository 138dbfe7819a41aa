// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tools/civ-sim/clock.h"
#include "tools/civ-sim/hex.h"

#include <optional>
#include <vector>

namespace civsim {

// Cuts the received byte stream into pieces: a frame ends at FD; a new preamble (FE after other
// bytes) or a quiet line ends whatever came before it unfinished, which is then a fragment that no
// radio would act on. Nothing received is lost: every byte belongs to exactly one piece.
class FrameSplitter {
  public:
    struct Piece {
        Bytes bytes;
        bool complete = false; // ended by FD
    };

    // A piece left unfinished this long is given up.
    static constexpr Nanos kQuietNanos = 100 * kNanosPerMilli;
    // No frame is this long; a stream without an end is cut into fragments of this size.
    static constexpr std::size_t kLongestPiece = 1024;

    std::vector<Piece> feed(const Bytes& bytes, Nanos now);

    // The unfinished piece, once the line has been quiet for kQuietNanos (or at once with force).
    std::optional<Piece> takeStale(Nanos now, bool force = false);

    // When takeStale will next have something to give.
    std::optional<Nanos> staleAt() const;

  private:
    Bytes m_current;
    Nanos m_lastByteAt = 0;
};

} // namespace civsim

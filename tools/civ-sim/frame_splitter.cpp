// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/civ-sim/frame_splitter.h"

#include "tools/civ-sim/civ_frame.h"

#include <algorithm>

namespace civsim {

// Collects bytes in m_current across calls, so a frame may arrive split over several reads: feed
// returns the pieces that have ended, while staleAt and takeStale deal with a tail that no FD
// closed.
std::vector<FrameSplitter::Piece> FrameSplitter::feed(const Bytes& bytes, Nanos now) {
    std::vector<Piece> pieces;
    for (std::uint8_t b : bytes) {
        // A run of FE alone is not cut: FE FE stays together, but FE FE 48 FE yields the fragment
        // FE FE 48 and starts anew at the last FE.
        if (b == kPreamble && std::any_of(m_current.begin(), m_current.end(),
                                          [](std::uint8_t c) { return c != kPreamble; })) {
            pieces.push_back({std::move(m_current), false});
            m_current.clear();
        }
        m_current.push_back(b);
        if (b == kEndOfFrame || m_current.size() >= kLongestPiece) {
            pieces.push_back({std::move(m_current), b == kEndOfFrame});
            m_current.clear();
        }
    }
    // An empty read must not restart the quiet time.
    if (!bytes.empty())
        m_lastByteAt = now;
    return pieces;
}

std::optional<FrameSplitter::Piece> FrameSplitter::takeStale(Nanos now, bool force) {
    if (m_current.empty() || (!force && now < m_lastByteAt + kQuietNanos))
        return std::nullopt;
    Piece piece{std::move(m_current), false};
    m_current.clear();
    return piece;
}

std::optional<Nanos> FrameSplitter::staleAt() const {
    if (m_current.empty())
        return std::nullopt;
    return m_lastByteAt + kQuietNanos;
}

} // namespace civsim

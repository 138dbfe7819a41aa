// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "radio/scope_layouts.h"
#include "radio/scope_sweep.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

// The frame of a sweep after its command and sub-command (27 00):
//   receiver (00 main, 01 sub), sequence number, sequence count (both BCD, the count 11 or 15
//   over USB, 01 when the radio sends the whole sweep at once), then
//   in sequence 1: mode (00 centre, 01 fixed, 02 scroll-C, 03 scroll-F), two frequencies of five
//     BCD bytes each, lowest pair first (centre and half-width in centre mode, lower and higher
//     edge otherwise; an F in the lower edge's top digit makes it negative), out-of-range (00/01),
//     and, in a sweep of one frame, the points;
//   in the others: points only.
inline constexpr std::size_t kScopeFrameHeaderBytes = 3;
inline constexpr std::size_t kScopeFirstFrameBytes = 15;
// The longest frame data a scope frame brings after 27 00: a sweep of 689 points sent whole.
inline constexpr std::size_t kScopeLongestPayload = kScopeFirstFrameBytes + 689;

// Puts the frames of the radio's sweeps back together, one sweep in progress per receiver. A
// sweep is handed out only whole: a missing, repeated or broken frame drops the sweep it belongs
// to, and what is dropped is counted.
class ScopeAssembler {
  public:
    explicit ScopeAssembler(const ScopeLayout& layout);

    // payload: the frame's bytes after 27 00, up to its FD. A sweep when this frame completes one.
    std::optional<ScopeSweep> takeFrame(std::span<const std::uint8_t> payload);

    // Forgets the sweeps in progress without counting them (the line was reopened).
    void reset();

    std::uint64_t deliveredSweeps() const { return m_delivered; }
    // Sweeps begun or ended but not whole: a frame missing, repeated or out of place.
    std::uint64_t droppedSweeps() const { return m_dropped; }
    // Frames that are no frame of a sweep (too short or long, bad numbers or header).
    std::uint64_t malformedFrames() const { return m_malformed; }

  private:
    struct Progress {
        bool active = false;
        bool discarding = false; // the rest of a dropped sweep: not counted again
        int count = 0;
        int next = 0;
        ScopeSweep sweep;
    };

    std::optional<ScopeSweep> begin(Progress& progress, std::span<const std::uint8_t> payload,
                                    int count);
    std::optional<ScopeSweep> append(Progress& progress, std::span<const std::uint8_t> points,
                                     int sequence, int count);
    std::optional<ScopeSweep> finish(Progress& progress);
    void drop(Progress& progress);
    void reject();

    const ScopeLayout& m_layout;
    std::array<Progress, 2> m_receivers;
    std::uint64_t m_delivered = 0;
    std::uint64_t m_dropped = 0;
    std::uint64_t m_malformed = 0;
};

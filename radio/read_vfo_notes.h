// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>

// The sub-command of a read that has none (03, 04).
inline constexpr std::uint8_t kNoSubCommand = 0xFF;

// The VFO each read of one VFO's values went out on: a frequency or mode read (03, 04) and a
// data-mode read (1A 06, the IC-7200's 1A 04), whose answers name no VFO, and the reads of the
// selected or the other VFO (25, 26), whose answers name it only by what is selected. On a slow
// line such an answer comes after the program has switched VFOs, so it is taken as of the VFO its
// read was sent on. Kept by the serial of the read's note in PendingAnswers; the radio worker's
// alone.
class ReadVfoNotes {
  public:
    // A read frame went out with this serial behind a select frame of VFO B (or not): the radio
    // answers it as of that VFO. Noted if it is one of those reads.
    void sent(std::span<const std::uint8_t> commandAndData, std::uint64_t serial, bool vfoB);
    // The VFO the read with this serial, command and sub-command went out on, once; nothing when
    // no such read was noted.
    std::optional<bool> take(std::uint64_t serial, std::uint8_t command, std::uint8_t subCommand);
    // The radio refused the frame with this serial, or it went unanswered.
    void drop(std::uint64_t serial);

  private:
    struct Note {
        std::uint64_t serial;
        std::uint8_t command;
        std::uint8_t subCommand;
        bool vfoB;
    };
    // As many as the radio can owe answers for.
    static constexpr std::size_t kMostNotes = 16;

    std::deque<Note> m_notes;
};

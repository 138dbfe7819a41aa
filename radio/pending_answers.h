// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>

// The commands the radio still owes an answer for, oldest first, so that a refusal (FA) can be
// told apart: the radio answers every frame in the order it came, a set command with FB or FA,
// a read with its data. The radio worker notes each frame it writes and takes one off for each
// answer it reads. Answers that never come (a radio switched off, a probe that
// read the answer itself) must not shift the pairing: an answer skips the notes of the other
// kind before it, a note older than a second is dropped, and at most 16 are kept.
class PendingAnswers {
  public:
    using Clock = std::chrono::steady_clock;

    // read: a request the radio answers with data (03, 04, and the later commands' reads, such
    // as 15 02 or 1C 00), not with FB or FA.
    void noteSent(std::uint8_t command, bool read, Clock::time_point now = Clock::now());
    // 03 and 04 are reads, every other command a set.
    void noteSent(std::uint8_t command, Clock::time_point now = Clock::now());
    // The command an answer of the radio belongs to: answer is FB, FA, or the command of a read's
    // reply (03, 04, 1C, 15, 1A). Nothing when no note fits.
    std::optional<std::uint8_t> takeFor(std::uint8_t answer, Clock::time_point now = Clock::now());
    // A frame with this command still waits for its answer.
    bool owes(std::uint8_t command, Clock::time_point now = Clock::now());
    void clear();
    // How long the radio is given to answer a frame.
    static constexpr std::chrono::seconds kLongestWait{1};

  private:
    struct Note {
        std::uint8_t command;
        bool read;
        Clock::time_point sent;
    };

    void dropExpired(Clock::time_point now);

    std::mutex m_mutex;
    std::deque<Note> m_notes;
};

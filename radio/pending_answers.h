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
    // as 15 02 or 1C 00), not with FB or FA. Returns the note's serial number: every note gets
    // the next one, from 1.
    std::uint64_t noteSent(std::uint8_t command, bool read, Clock::time_point now = Clock::now());
    // 03 and 04 are reads, every other command a set.
    std::uint64_t noteSent(std::uint8_t command, Clock::time_point now = Clock::now());
    // The command an answer of the radio belongs to: answer is FB, FA, or the command of a read's
    // reply (03, 04, 1C, 15, 1A). Nothing when no note fits.
    std::optional<std::uint8_t> takeFor(std::uint8_t answer, Clock::time_point now = Clock::now());
    // The serial of the note the last takeFor() returned (0 before any).
    std::uint64_t lastTaken() const;
    // The serial the next note gets.
    std::uint64_t nextSerial() const;
    // A frame with this command still waits for its answer.
    bool owes(std::uint8_t command, Clock::time_point now = Clock::now());
    // A frame whose note has a serial from first up to (not including) end still waits for its
    // answer.
    bool owesBetween(std::uint64_t first, std::uint64_t end, Clock::time_point now = Clock::now());
    void clear();
    // How long the radio is given to answer a frame.
    static constexpr std::chrono::seconds kLongestWait{1};

  private:
    struct Note {
        std::uint8_t command;
        bool read;
        Clock::time_point sent;
        std::uint64_t serial;
    };

    void dropExpired(Clock::time_point now);

    mutable std::mutex m_mutex;
    std::deque<Note> m_notes;
    std::uint64_t m_nextSerial = 1;
    std::uint64_t m_lastTaken = 0;
};

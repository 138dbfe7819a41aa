// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/pending_answers.h"

#include "radio/civ_commands.h"

#include <algorithm>

namespace {

constexpr std::size_t kMostNotes = 16;

// 03 and 04: the radio answers them whatever it is; only the later reads are ever refused.
bool IsFirstRead(std::uint8_t command) {
    return command == kCmdReadFrequency || command == kCmdReadMode;
}

bool IsAcknowledgement(std::uint8_t answer) {
    return answer == kAnswerOk || answer == kAnswerRefused;
}

} // namespace

std::uint64_t PendingAnswers::noteSent(std::uint8_t command, bool read, Clock::time_point now) {
    std::lock_guard lock(m_mutex);
    dropExpired(now);
    if (m_notes.size() == kMostNotes) {
        m_notes.pop_front();
    }
    m_notes.push_back({command, read, now, m_nextSerial});
    return m_nextSerial++;
}

std::uint64_t PendingAnswers::noteSent(std::uint8_t command, Clock::time_point now) {
    return noteSent(command, command == kCmdReadFrequency || command == kCmdReadMode, now);
}

std::uint64_t PendingAnswers::lastTaken() const {
    std::lock_guard lock(m_mutex);
    return m_lastTaken;
}

std::uint64_t PendingAnswers::nextSerial() const {
    std::lock_guard lock(m_mutex);
    return m_nextSerial;
}

bool PendingAnswers::owesBetween(std::uint64_t first, std::uint64_t end, Clock::time_point now) {
    std::lock_guard lock(m_mutex);
    dropExpired(now);
    return std::any_of(m_notes.begin(), m_notes.end(), [first, end](const Note& note) {
        return note.serial >= first && note.serial < end;
    });
}

std::optional<std::uint8_t> PendingAnswers::takeFor(std::uint8_t answer, Clock::time_point now) {
    std::lock_guard lock(m_mutex);
    dropExpired(now);
    const bool readReply = !IsAcknowledgement(answer);
    while (!m_notes.empty()) {
        const Note note = m_notes.front();
        m_notes.pop_front();
        // A read is answered by its data (or refused with FA), a set command by FB or FA; a note
        // of the other kind in front lost its answer.
        const bool fits = readReply                  ? note.read && note.command == answer
                          : answer == kAnswerRefused ? !note.read || !IsFirstRead(note.command)
                                                     : !note.read;
        if (fits) {
            m_lastTaken = note.serial;
            return note.command;
        }
    }
    return std::nullopt;
}

bool PendingAnswers::owes(std::uint8_t command, Clock::time_point now) {
    std::lock_guard lock(m_mutex);
    dropExpired(now);
    for (const Note& note : m_notes) {
        if (note.command == command)
            return true;
    }
    return false;
}

void PendingAnswers::clear() {
    std::lock_guard lock(m_mutex);
    m_notes.clear();
}

void PendingAnswers::dropExpired(Clock::time_point now) {
    while (!m_notes.empty() && now - m_notes.front().sent > kLongestWait) {
        m_notes.pop_front();
    }
}

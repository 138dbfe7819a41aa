// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/pending_answers.h"

#include "radio/civ_commands.h"

namespace {

constexpr std::size_t kMostNotes = 16;

bool IsRead(std::uint8_t command) {
    return command == kCmdReadFrequency || command == kCmdReadMode;
}

} // namespace

void PendingAnswers::noteSent(std::uint8_t command, Clock::time_point now) {
    std::lock_guard lock(m_mutex);
    dropExpired(now);
    if (m_notes.size() == kMostNotes) {
        m_notes.pop_front();
    }
    m_notes.push_back({command, now});
}

std::optional<std::uint8_t> PendingAnswers::takeFor(std::uint8_t answer, Clock::time_point now) {
    std::lock_guard lock(m_mutex);
    dropExpired(now);
    const bool readReply = IsRead(answer);
    while (!m_notes.empty()) {
        const std::uint8_t command = m_notes.front().command;
        m_notes.pop_front();
        // A read is answered by its data, a set command by FB or FA; a note of the other kind
        // in front lost its answer.
        if (readReply ? command == answer : !IsRead(command)) {
            return command;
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

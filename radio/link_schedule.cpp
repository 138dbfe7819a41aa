// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/link_schedule.h"

#include <algorithm>

// Turns port and line events into flags and time stamps, from which the const queries work out
// what is due. Opening, failure and release switch between open, retrying and idle, and each drops
// the pending waits and the knowledge that the radio acknowledges. Sends start a wait, a frame
// from the radio ends it, and radioSilent() measures its age. nextChange() repeats the conditions
// of the other queries to give the owner its wake-up time, so a condition changed in one must be
// changed in both.
LinkSchedule::LinkSchedule(Ms pollInterval) {
    setPollInterval(pollInterval);
}

void LinkSchedule::setPollInterval(Ms pollInterval) {
    m_pollInterval = pollInterval <= Ms{0} ? Ms{0} : std::max(pollInterval, kShortestPollInterval);
}

void LinkSchedule::portOpened(TimePoint now) {
    m_open = true;
    m_retrying = false;
    m_quietSince = now;
    m_waitingForAnswer = false;
    m_waitingForAcknowledgement = false;
    m_acknowledges = false;
}

void LinkSchedule::portClosed(TimePoint now) {
    m_open = false;
    m_retrying = true;
    m_nextRetry = now + kRetryInterval;
    m_waitingForAnswer = false;
    m_waitingForAcknowledgement = false;
    m_acknowledges = false;
}

void LinkSchedule::portReleased() {
    m_open = false;
    m_retrying = false;
    m_waitingForAnswer = false;
    m_waitingForAcknowledgement = false;
    m_acknowledges = false;
}

void LinkSchedule::pollTaken(TimePoint now) {
    // Kept apart from m_quietSince, so taking a poll does not make lineQuietSince() report
    // traffic.
    m_pollTaken = std::max(m_pollTaken, now);
}

void LinkSchedule::lineBusy(TimePoint now) {
    // The maximum keeps an event reported late from moving the time back.
    m_quietSince = std::max(m_quietSince, now);
}

void LinkSchedule::asked(TimePoint now) {
    lineBusy(now);
    // Later requests leave m_askedAt alone; otherwise polls every 500 ms would keep pushing the
    // three-second limit away.
    if (m_open && !m_waitingForAnswer) {
        m_waitingForAnswer = true;
        m_askedAt = now;
    }
}

void LinkSchedule::sentSet(TimePoint now) {
    lineBusy(now);
    if (m_open && !m_waitingForAcknowledgement) {
        m_waitingForAcknowledgement = true;
        m_setAt = now;
    }
}

void LinkSchedule::acknowledged(TimePoint now) {
    radioSpoke(now);
    m_acknowledges = true;
}

void LinkSchedule::radioSpoke(TimePoint now) {
    lineBusy(now);
    m_waitingForAnswer = false;
    m_waitingForAcknowledgement = false;
}

bool LinkSchedule::retryDue(TimePoint now) const {
    return m_retrying && now >= m_nextRetry;
}

bool LinkSchedule::pollDue(TimePoint now) const {
    return m_open && m_pollInterval > Ms{0} && now - pollCountFrom() >= m_pollInterval;
}

bool LinkSchedule::radioSilent(TimePoint now) const {
    const bool unanswered = m_waitingForAnswer && now - m_askedAt >= kSilenceLimit;
    // Set frames count only once the radio has acknowledged one on this opening of the port.
    const bool unacknowledged =
        m_acknowledges && m_waitingForAcknowledgement && now - m_setAt >= kAcknowledgementLimit;
    return m_open && (unanswered || unacknowledged);
}

LinkSchedule::TimePoint LinkSchedule::nextChange(TimePoint now) const {
    TimePoint next = TimePoint::max();
    // An overdue retry or poll is raised to now, so the result never lies in the past.
    auto consider = [&](TimePoint at) { next = std::min(next, std::max(at, now)); };
    if (m_retrying) {
        consider(m_nextRetry);
    }
    if (m_open && m_pollInterval > Ms{0}) {
        consider(pollCountFrom() + m_pollInterval);
    }
    // A limit already passed is left out: radioSilent() stays true until an event, and raising it
    // to now would wake the owner without end.
    if (m_open && m_waitingForAnswer && m_askedAt + kSilenceLimit > now) {
        consider(m_askedAt + kSilenceLimit);
    }
    if (m_open && m_acknowledges && m_waitingForAcknowledgement &&
        m_setAt + kAcknowledgementLimit > now) {
        consider(m_setAt + kAcknowledgementLimit);
    }
    return next;
}

LinkSchedule::TimePoint LinkSchedule::pollCountFrom() const {
    return std::max(m_quietSince, m_pollTaken);
}

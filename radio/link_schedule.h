// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>

// When the radio link acts on its own: reopening a port that failed, asking a radio that sends
// no reports of its own (polling), and deciding that the radio has stopped answering. It is fed
// what happened and when, and asked what is due at a given time; it has no clock and no thread
// of its own, so the same events always give the same answers. Its owner keeps it behind a
// mutex when more than one thread feeds it.
class LinkSchedule {
  public:
    using Clock = std::chrono::steady_clock;
    using TimePoint = Clock::time_point;
    using Ms = std::chrono::milliseconds;

    // A second between attempts to reopen: quick enough that a cable plugged back in is in use
    // at once, slow enough that a missing device costs one open a second.
    static constexpr Ms kRetryInterval{1000};
    // A radio asked and silent this long is not answering: longer than any answer takes at
    // 1200 baud, short enough that the operator sees it before wondering.
    static constexpr Ms kSilenceLimit{3000};
    // A radio that acknowledges set frames (FB, FA) and has said nothing for this long after one
    // is not answering either: longer than an acknowledgement waits behind the frames before it
    // at 1200 baud.
    static constexpr Ms kAcknowledgementLimit{1000};
    // The quiet time before polling when the operator switches it on, and the least one taken:
    // a shorter one would fill a slow bus with requests.
    static constexpr Ms kDefaultPollInterval{500};
    static constexpr Ms kShortestPollInterval{100};

    // A poll interval of zero is no polling; one below the shortest is the shortest.
    explicit LinkSchedule(Ms pollInterval = Ms{0});
    void setPollInterval(Ms pollInterval);
    Ms pollInterval() const { return m_pollInterval; }

    // The port is open (again): the line counts as quiet from now, nothing asked is pending.
    void portOpened(TimePoint now);
    // The port failed and is closed: the next attempt to reopen is one interval away. An
    // attempt that fails says so too.
    void portClosed(TimePoint now);
    // The program closed the port: nothing is retried or polled until it is opened again.
    void portReleased();
    // Bytes went out or came in: the line is not quiet.
    void lineBusy(TimePoint now);
    // A request went out that the radio answers (frequency or mode).
    void asked(TimePoint now);
    // A set frame went out, which a radio that acknowledges answers with FB or FA.
    void sentSet(TimePoint now);
    // The radio acknowledged a set frame: it is one that does, from now until the port closes.
    void acknowledged(TimePoint now);
    // A frame came from the radio (not an echo of ours): it is answering.
    void radioSpoke(TimePoint now);

    // Before the first portOpened() the port is neither open nor retried.
    // The owner took a poll that was due (to send it from another thread): the next is due once
    // the line has been quiet for the interval after now.
    void pollTaken(TimePoint now);
    // Nothing went out or came in after then: a poll taken then may still be sent.
    bool lineQuietSince(TimePoint then) const { return m_quietSince <= then; }

    bool isOpen() const { return m_open; }
    // The radio has acknowledged a set frame since the port opened.
    bool acknowledges() const { return m_acknowledges; }
    bool retryDue(TimePoint now) const;
    bool pollDue(TimePoint now) const;
    bool radioSilent(TimePoint now) const;
    // The earliest time at which one of the answers above may change with no new event;
    // TimePoint::max() when none will. The link may sleep until then.
    TimePoint nextChange(TimePoint now) const;

  private:
    // The poll interval runs from the last busy moment or the last poll taken.
    TimePoint pollCountFrom() const;

    Ms m_pollInterval{0};
    bool m_open = false;
    bool m_retrying = false;
    TimePoint m_nextRetry{};
    TimePoint m_quietSince{};
    TimePoint m_pollTaken{};
    bool m_waitingForAnswer = false;
    TimePoint m_askedAt{}; // the first request still unanswered
    bool m_acknowledges = false;
    bool m_waitingForAcknowledgement = false;
    TimePoint m_setAt{}; // the first set frame since the radio last spoke
};

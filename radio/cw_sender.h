// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class RadioLink;
struct RadioState;

// How a message, a stop or a wait for the keying went, for the one who asked. Sent: the radio
// acknowledged the message's first frame (or the keying is done). Refused: the radio refused a
// frame. NoAnswer: the radio said nothing to a frame. NoRadio: no line, or the line went.
// Stopped: a stop dropped it first.
enum class CwResult { Sent, Refused, NoAnswer, NoRadio, Stopped };

// The radio worker's Morse sender, on radios that key text sent over CI-V. A message is cut into
// frames of at most thirty characters, each sent once the radio has acknowledged the one
// before. What the radio has taken is keyed at the keyer's speed; the sender follows it by the
// clock, so that the text still waiting can be shown and a wait answered when it is done.
// Everything runs on the worker's thread but requestStop(), which is safe from any thread.
class CwSender {
  public:
    using Clock = std::chrono::steady_clock;
    using Answer = std::function<void(CwResult)>;
    // Speed assumed until the radio has told its own.
    static constexpr int kAssumedWpm = 20;

    CwSender(RadioLink& link, RadioState& state) : m_link(link), m_state(state) {}

    // Queues the message (checked already, see cw_text.h) behind those waiting; answer hears how
    // its first frame went. The first frame goes at once when nothing waits for an answer.
    void send(std::string_view text, Answer answer);
    // 17 FF at the next turn of the worker, between the frames of an operation under way, and
    // everything still waiting dropped.
    void requestStop() { m_stopWanted = true; }
    bool stopWanted() const { return m_stopWanted; }
    // done hears Sent once everything taken should have been keyed.
    void whenKeyed(Answer done);
    // 14 0C with the speed, then its read-back.
    void sendSpeed(int wpm);
    void readSpeed();

    // The radio acknowledged (FB) or refused (FA) a 17 frame.
    void answered(bool accepted);
    // Between operations and in their pauses: the urgent stop, the next frame, the radio that
    // never answered, the text keyed meanwhile. True when the radio state changed.
    bool tend(Clock::time_point now);
    // The line to the radio went: everything dropped, and the radio told to stop once it is
    // back if it was still keying.
    void lineLost(Clock::time_point now);
    void afterReopen();
    // The worker ends: 17 FF if anything was under way; the answers are dropped with it.
    void stopAtQuit(Clock::time_point now);

  private:
    struct Frame {
        std::string text;
        Answer answer; // only on a message's first frame
    };

    bool busy(Clock::time_point now);
    void sendNext(Clock::time_point now);
    void sendStop();
    void dropAll(CwResult result);
    // The estimate of what the radio has keyed by now.
    void followKeying(Clock::time_point now);
    void showWaiting();
    void answerWaits();
    int wpm() const;
    std::string refusal() const;

    RadioLink& m_link;
    RadioState& m_state;
    std::atomic<bool> m_stopWanted{false};
    std::deque<Frame> m_waiting;
    std::optional<Frame> m_out;
    Clock::time_point m_outSince{};
    // Answers still to come for 17 frames whose outcome no longer matters (a stop, a dropped
    // frame), and when the last 17 frame went.
    int m_answersToIgnore = 0;
    Clock::time_point m_lastSent{};
    // Taken by the radio and not keyed yet, from when its first character started.
    std::string m_keying;
    Clock::time_point m_keyingFrom{};
    std::vector<Answer> m_waits;
    bool m_stopOnReopen = false;
};

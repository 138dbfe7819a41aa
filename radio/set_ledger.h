// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "radio/set_effects.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>

class PendingAnswers;
struct RadioState;

// How a set went, as the radio answered it.
enum class SetResult {
    Done,     // acknowledged (FB), or out on a radio that sends no acknowledgement
    Refused,  // the radio refused a frame of it (FA)
    NoAnswer, // a radio that acknowledges said nothing within the bound
    NoRadio,  // nothing was sent: no open link, or the radio is not answering
};

// The set frames out on the line, each with what it sets: the value enters the radio state when
// the radio acknowledges the frame, or once it is out on a radio that sends no acknowledgement;
// a refusal leaves the state as it was and says what was refused. A set asked for (a client's,
// say) is finished once every frame it sent has been answered, reads included, or its bound
// has passed. Owned and called by the radio worker.
class SetLedger {
  public:
    using Clock = std::chrono::steady_clock;
    using Finished = std::function<void(SetResult)>;

    // A set frame with this note serial went out. acknowledged: the radio answers it.
    void sent(std::uint64_t serial, std::optional<SetEffect> effect, bool acknowledged,
              RadioState& state);
    // The radio reported this of a VFO itself: a set of it still waiting for its answer no
    // longer enters the state (the report is the radio's later word).
    void superseded(SetEffect::Kind kind, bool vfoB);
    // The radio's FB (accepted) or FA to the frame with this serial.
    void answered(std::uint64_t serial, bool accepted, RadioState& state);

    // done hears how the frames with serials from first up to end went, once all are answered
    // or at the deadline.
    void await(std::uint64_t first, std::uint64_t end, Clock::time_point deadline, Finished done);
    // Tells every set that is finished; true when one was.
    bool finish(Clock::time_point now, PendingAnswers& pending, bool acknowledges);
    std::size_t awaited() const { return m_awaited.size(); }
    // When the next set runs out of time (max() while none waits).
    Clock::time_point nextDeadline() const;
    // The line went: what waits is told at once.
    void abandon(SetResult result);

  private:
    enum class Answer { Waiting, Accepted, Refused };
    struct Frame {
        std::optional<SetEffect> effect;
        Answer answer = Answer::Waiting;
    };
    struct Awaited {
        std::uint64_t first;
        std::uint64_t end;
        Clock::time_point deadline;
        Finished done;
    };

    SetResult resultOf(const Awaited& awaited, bool acknowledges) const;
    void forgetOld();

    std::map<std::uint64_t, Frame> m_frames;
    std::deque<Awaited> m_awaited;
};

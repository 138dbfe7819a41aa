// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/set_ledger.h"

#include "radio/pending_answers.h"
#include "radio/radio_state.h"

#include <algorithm>

namespace {

// Frames kept after their answer, for the sets still waiting that hold them.
constexpr std::size_t kFramesKept = 64;

} // namespace

void SetLedger::sent(std::uint64_t serial, std::optional<SetEffect> effect, bool acknowledged,
                     RadioState& state) {
    if (!acknowledged) {
        if (effect)
            effect->apply(state);
        m_frames[serial] = Frame{std::nullopt, Answer::Accepted};
    } else {
        m_frames[serial] = Frame{std::move(effect), Answer::Waiting};
    }
    forgetOld();
}

void SetLedger::superseded(SetEffect::Kind kind, bool vfoB) {
    for (auto& [serial, frame] : m_frames)
        if (frame.answer == Answer::Waiting && frame.effect && frame.effect->kind == kind &&
            frame.effect->vfoB == vfoB)
            frame.effect->apply = [](RadioState&) {};
}

void SetLedger::answered(std::uint64_t serial, bool accepted, RadioState& state) {
    const auto found = m_frames.find(serial);
    if (found == m_frames.end() || found->second.answer != Answer::Waiting)
        return;
    Frame& frame = found->second;
    frame.answer = accepted ? Answer::Accepted : Answer::Refused;
    if (!frame.effect)
        return;
    if (accepted)
        frame.effect->apply(state);
    else
        state.refusal = "refused: " + frame.effect->what;
    frame.effect.reset();
}

void SetLedger::await(std::uint64_t first, std::uint64_t end, Clock::time_point deadline,
                      Finished done) {
    m_awaited.push_back({first, end, deadline, std::move(done)});
}

bool SetLedger::finish(Clock::time_point now, PendingAnswers& pending, bool acknowledges) {
    bool any = false;
    for (auto it = m_awaited.begin(); it != m_awaited.end();) {
        const bool answered = !pending.owesBetween(it->first, it->end, now);
        if (!answered && now < it->deadline) {
            ++it;
            continue;
        }
        const Awaited awaited = std::move(*it);
        it = m_awaited.erase(it);
        SetResult result = resultOf(awaited, acknowledges);
        if (!answered && acknowledges && result == SetResult::Done)
            result = SetResult::NoAnswer;
        if (awaited.done)
            awaited.done(result);
        any = true;
        it = m_awaited.begin(); // a finished set may have handed over another
    }
    return any;
}

SetResult SetLedger::resultOf(const Awaited& awaited, bool acknowledges) const {
    bool unanswered = false;
    for (auto it = m_frames.lower_bound(awaited.first);
         it != m_frames.end() && it->first < awaited.end; ++it) {
        if (it->second.answer == Answer::Refused)
            return SetResult::Refused;
        unanswered = unanswered || it->second.answer == Answer::Waiting;
    }
    return unanswered && acknowledges ? SetResult::NoAnswer : SetResult::Done;
}

SetLedger::Clock::time_point SetLedger::nextDeadline() const {
    Clock::time_point next = Clock::time_point::max();
    for (const Awaited& awaited : m_awaited)
        next = std::min(next, awaited.deadline);
    return next;
}

void SetLedger::abandon(SetResult result) {
    std::deque<Awaited> awaited;
    awaited.swap(m_awaited);
    for (Awaited& set : awaited)
        if (set.done)
            set.done(result);
    m_frames.clear();
}

void SetLedger::forgetOld() {
    while (m_frames.size() > kFramesKept) {
        const std::uint64_t oldest = m_frames.begin()->first;
        const bool held = std::any_of(m_awaited.begin(), m_awaited.end(),
                                      [oldest](const Awaited& a) { return a.first <= oldest; });
        if (held)
            break;
        m_frames.erase(m_frames.begin());
    }
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/cw_sender.h"

#include "radio/civ_commands.h"
#include "radio/cw_text.h"
#include "radio/modes.h"
#include "radio/pending_answers.h"
#include "radio/radio_link.h"
#include "radio/radio_state.h"

#include <utility>

namespace {

std::uint8_t Bcd(int value) {
    return static_cast<std::uint8_t>(((value / 10) << 4) | (value % 10));
}

} // namespace

void CwSender::send(std::string_view text, Answer answer) {
    const auto now = Clock::now();
    std::vector<std::string> frames = SplitCwFrames(text);
    if (frames.empty() || !m_link.isOpen()) {
        // Nothing waits for a line that is not there: it would go out whenever it came back.
        if (answer)
            answer(frames.empty() ? CwResult::Sent : CwResult::NoRadio);
        return;
    }
    for (std::size_t i = 0; i < frames.size(); ++i)
        m_waiting.push_back({std::move(frames[i]), i == 0 ? std::move(answer) : Answer{}});
    m_state.cwNote.clear();
    if (!m_out)
        sendNext(now);
    // The speed the keying is followed by: the radio's own, read once.
    if (!m_state.keyerWpm)
        readSpeed();
    showWaiting();
}

void CwSender::whenKeyed(Answer done) {
    if (!busy(Clock::now())) {
        done(CwResult::Sent);
        return;
    }
    m_waits.push_back(std::move(done));
}

void CwSender::sendSpeed(int wpm) {
    const int level = KeyerLevelForWpm(wpm);
    m_link.send({kCmdLevel, kLevelKeySpeed, Bcd(level / 100), Bcd(level % 100)});
    readSpeed();
}

void CwSender::readSpeed() {
    m_link.send({kCmdLevel, kLevelKeySpeed});
}

void CwSender::answered(bool accepted) {
    if (m_answersToIgnore > 0) {
        --m_answersToIgnore;
        return;
    }
    if (!m_out)
        return;
    Frame frame = std::move(*m_out);
    m_out.reset();
    if (!accepted) {
        m_state.cwNote = refusal();
        if (frame.answer)
            frame.answer(CwResult::Refused);
        dropAll(CwResult::Refused);
        return;
    }
    const auto now = Clock::now();
    followKeying(now);
    if (m_keying.empty())
        m_keyingFrom = now;
    m_keying += frame.text;
    if (frame.answer)
        frame.answer(CwResult::Sent);
    // The next frame goes at the worker's next turn, once the bytes read are all decoded.
}

bool CwSender::tend(Clock::time_point now) {
    const RadioState before = m_state;
    if (m_stopWanted.exchange(false)) {
        sendStop();
        dropAll(CwResult::Stopped);
    }
    if (m_out && now - m_outSince > PendingAnswers::kLongestWait) {
        m_out.reset();
        m_state.cwNote = "CW: the radio did not answer";
        dropAll(CwResult::NoAnswer);
    }
    if (now - m_lastSent > PendingAnswers::kLongestWait)
        m_answersToIgnore = 0; // answers that never came
    if (!m_out && !m_waiting.empty())
        sendNext(now);
    followKeying(now);
    showWaiting();
    if (!busy(now))
        answerWaits();
    return !(before == m_state);
}

void CwSender::lineLost(Clock::time_point now) {
    if (busy(now))
        m_stopOnReopen = true;
    m_out.reset();
    dropAll(CwResult::NoRadio);
}

void CwSender::afterReopen() {
    if (std::exchange(m_stopOnReopen, false))
        sendStop();
}

void CwSender::stopAtQuit(Clock::time_point now) {
    if (busy(now) || m_stopWanted)
        sendStop();
    m_out.reset();
    m_waiting.clear();
    m_waits.clear();
    m_keying.clear();
}

bool CwSender::busy(Clock::time_point now) {
    followKeying(now);
    return m_out || !m_waiting.empty() || !m_keying.empty();
}

void CwSender::sendNext(Clock::time_point now) {
    if (!m_link.isOpen())
        return;
    m_out = std::move(m_waiting.front());
    m_waiting.pop_front();
    m_outSince = now;
    m_lastSent = now;
    std::vector<std::uint8_t> bytes{kCmdSendCw};
    bytes.insert(bytes.end(), m_out->text.begin(), m_out->text.end());
    m_link.send(bytes);
}

void CwSender::sendStop() {
    if (!m_link.isOpen())
        return;
    if (m_out)
        ++m_answersToIgnore;
    ++m_answersToIgnore;
    m_lastSent = Clock::now();
    m_link.send({kCmdSendCw, kCwStop});
}

void CwSender::dropAll(CwResult result) {
    if (m_out && m_out->answer)
        m_out->answer(result);
    m_out.reset();
    for (Frame& frame : m_waiting)
        if (frame.answer)
            frame.answer(result);
    m_waiting.clear();
    m_keying.clear();
    showWaiting();
    answerWaits();
}

void CwSender::followKeying(Clock::time_point now) {
    if (m_keying.empty())
        return;
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(now - m_keyingFrom);
    const std::size_t keyed = CwCharactersKeyedIn(m_keying, elapsed, wpm());
    if (keyed == 0)
        return;
    m_keyingFrom += CwDuration(std::string_view(m_keying).substr(0, keyed), wpm());
    m_keying.erase(0, keyed);
}

void CwSender::showWaiting() {
    std::string waiting = m_keying;
    if (m_out)
        waiting += m_out->text;
    for (const Frame& frame : m_waiting)
        waiting += frame.text;
    m_state.cwWaiting = std::move(waiting);
}

void CwSender::answerWaits() {
    for (Answer& done : std::exchange(m_waits, {}))
        done(CwResult::Sent);
}

int CwSender::wpm() const {
    return m_state.keyerWpm.value_or(kAssumedWpm);
}

// Most radios refuse Morse outside CW, and in CW with break-in off.
std::string CwSender::refusal() const {
    const ModeRow* mode = ModeAt(m_state.modeIndex);
    if (mode != nullptr && mode->name != "CW")
        return "CW refused: the radio is in " + std::string(mode->name);
    return "CW refused by the radio: is break-in on?";
}

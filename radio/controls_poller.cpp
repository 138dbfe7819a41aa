// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/controls_poller.h"

#include "radio/radio_link.h"
#include "radio/radio_state.h"

#include <algorithm>
#include <utility>

namespace {

// The panel's controls are read again this often while it is shown.
constexpr std::chrono::seconds kPanelRound{1};
// A read that got no answer in this time is given up, and the next one goes.
constexpr std::chrono::milliseconds kReadGivenUp{300};
// An answer later than this belongs to nothing asked (PendingAnswers gives a radio as long).
constexpr std::chrono::seconds kLongestWait{1};

} // namespace

void ControlsPoller::reset(const ControlSet& controls) {
    m_controls = controls;
    m_asked.clear();
    m_heardAt = {};
    m_state.controlRefused = {};
    readAll();
}

void ControlsPoller::readAll() {
    m_toRead.clear();
    for (int slot = 0; slot < kControlCount; ++slot) {
        const auto control = static_cast<Control>(slot);
        if (available(control))
            m_toRead.push_back(control);
    }
    m_nextRound = Clock::now() + kPanelRound;
}

bool ControlsPoller::available(Control control) const {
    return m_controls.hasControl(control) && !m_state.controlRefused[ControlSlot(control)];
}

bool ControlsPoller::freshWithin(Control control, Clock::duration age,
                                 Clock::time_point now) const {
    const auto& heard = m_heardAt[ControlSlot(control)];
    return heard && now - *heard < age;
}

void ControlsPoller::poll(Clock::time_point now) {
    if (m_readAllWanted.exchange(false))
        readAll();
    dropExpired(now);
    const bool readOut = std::ranges::any_of(m_asked, [now](const Asked& asked) {
        return !asked.value && now - asked.sent < kReadGivenUp;
    });
    if (readOut)
        return;
    if (m_toRead.empty() && m_panelShown && now >= m_nextRound)
        readAll();
    while (!m_toRead.empty()) {
        const Control next = m_toRead.front();
        m_toRead.pop_front();
        if (read(next))
            return;
    }
}

bool ControlsPoller::read(Control control) {
    if (!available(control) || !m_link.isOpen())
        return false;
    m_link.send(ControlReadRequest(control).commandAndData());
    note(control, std::nullopt);
    return true;
}

bool ControlsPoller::set(Control control, int value) {
    const std::optional<CivRequest> request = ControlSetRequest(control, value);
    if (!available(control) || !request || !m_link.isOpen())
        return false;
    m_link.send(request->commandAndData());
    note(control, value);
    return true;
}

bool ControlsPoller::want(Control control, int value) {
    const std::lock_guard lock(m_wantedMutex);
    return !std::exchange(m_wanted[ControlSlot(control)], value).has_value();
}

std::optional<int> ControlsPoller::takeWanted(Control control) {
    const std::lock_guard lock(m_wantedMutex);
    return std::exchange(m_wanted[ControlSlot(control)], std::nullopt);
}

void ControlsPoller::note(Control control, std::optional<int> value) {
    m_asked.push_back({control, value, Clock::now()});
}

void ControlsPoller::dropExpired(Clock::time_point now) {
    while (!m_asked.empty() && now - m_asked.front().sent > kLongestWait)
        m_asked.pop_front();
}

void ControlsPoller::heard(Control control, Clock::time_point now) {
    m_heardAt[ControlSlot(control)] = now;
    ++m_answers[ControlSlot(control)];
}

// A report is the radio's word whether it was asked or not; it ends the read that asked for it.
bool ControlsPoller::takeReport(std::uint8_t command, std::uint8_t subCommand,
                                std::span<const std::uint8_t> data) {
    const std::optional<ControlReport> report = DecodeControlReport(command, subCommand, data);
    if (!report)
        return false;
    const auto now = Clock::now();
    dropExpired(now);
    const auto read = std::ranges::find_if(m_asked, [&](const Asked& asked) {
        return asked.control == report->control && !asked.value;
    });
    if (read != m_asked.end())
        m_asked.erase(read);
    m_state.controls[ControlSlot(report->control)] = report->value;
    heard(report->control, now);
    return true;
}

// The radio answers in the order it was asked: FB is the oldest set's of the command, FA the
// oldest set's or read's. A refused control is not asked again.
void ControlsPoller::answered(std::uint8_t command, bool accepted) {
    if (!IsControlCommand(command))
        return;
    const auto now = Clock::now();
    dropExpired(now);
    const auto asked = std::ranges::find_if(m_asked, [&](const Asked& a) {
        return ControlCommand(a.control) == command && (a.value || !accepted);
    });
    if (asked == m_asked.end())
        return;
    const Asked answer = *asked;
    m_asked.erase(asked);
    const std::size_t slot = ControlSlot(answer.control);
    if (accepted) {
        m_state.controls[slot] = answer.value;
    } else {
        m_state.controlRefused[slot] = true;
        std::erase(m_toRead, answer.control);
    }
    heard(answer.control, now);
}

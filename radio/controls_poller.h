// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "radio/radio_controls.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <span>

class RadioLink;
struct RadioState;

// The radio worker's reading and setting of the other controls (radio_controls.h). It reads every
// control once after the port opens and each time the panel is shown, and about once a second
// while the panel stays shown, one read at a time between operations. What the radio reports, and
// a set it acknowledges, enters the radio state; a control the radio refuses (FA) is marked there
// and not asked again until reset(). All of it runs on the worker's thread but want(), which the
// panel's drags call from the window's.
class ControlsPoller {
  public:
    using Clock = std::chrono::steady_clock;

    ControlsPoller(RadioLink& link, RadioState& state) : m_link(link), m_state(state) {}

    // A port just opened on this radio: what was refused and asked is forgotten, and every
    // control the radio has is read from the next poll on.
    void reset(const ControlSet& controls);
    // Every control read again, one at a time from the next poll on.
    void readAll();
    // The panel is shown: every control is read again from the next poll on, and about once a
    // second after. Safe from any thread.
    void setPanelShown(bool shown) {
        m_panelShown = shown;
        if (shown)
            m_readAllWanted = true;
    }
    // Between operations: the next read, when one is due and no other is out.
    void poll(Clock::time_point now);

    // The radio has the control and has not refused it.
    bool available(Control control) const;
    // The control's value came from the radio within the last age.
    bool freshWithin(Control control, Clock::duration age, Clock::time_point now) const;
    // How many answers (report, FB, FA) of this control have come: a job that waits for one
    // watches it move.
    std::uint64_t answers(Control control) const { return m_answers[ControlSlot(control)]; }
    // Sends the read or the set; false (nothing sent) when the control is not available or the
    // value is not one it takes.
    bool read(Control control);
    bool set(Control control, int value);

    // The latest value the operator dragged a control to: true when no job is on its way to
    // send one already (the caller then posts one, which sends takeWanted()). Safe from any
    // thread.
    bool want(Control control, int value);
    std::optional<int> takeWanted(Control control);

    // From the decoder: a control's answer enters the state (true when the frame was one).
    bool takeReport(std::uint8_t command, std::uint8_t subCommand,
                    std::span<const std::uint8_t> data);
    void answered(std::uint8_t command, bool accepted);

  private:
    struct Asked {
        Control control;
        std::optional<int> value; // a set's; empty for a read
        Clock::time_point sent;
    };
    void note(Control control, std::optional<int> value);
    void dropExpired(Clock::time_point now);
    void heard(Control control, Clock::time_point now);

    RadioLink& m_link;
    RadioState& m_state;
    ControlSet m_controls;
    std::deque<Asked> m_asked;
    std::deque<Control> m_toRead;
    std::array<std::optional<Clock::time_point>, kControlCount> m_heardAt{};
    std::array<std::uint64_t, kControlCount> m_answers{};
    std::atomic<bool> m_panelShown{false};
    std::atomic<bool> m_readAllWanted{false};
    Clock::time_point m_nextRound{};

    std::mutex m_wantedMutex;
    std::array<std::optional<int>, kControlCount> m_wanted{};
};

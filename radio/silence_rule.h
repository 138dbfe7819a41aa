// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>

class RadioDisplay;
class RadioLink;
struct RadioState;

// What changes while the radio is silent (the link says when: asked and not answering). The
// field goes back to where the radio last was, for what was sent since never got there, and
// shows no frequency sent until the radio speaks again. Owned and called by the radio worker.
class SilenceRule {
  public:
    SilenceRule(RadioLink& link, const RadioState& state, RadioDisplay& display)
        : m_link(link), m_state(state), m_display(display) {}

    // After the link was tended. True when the radio spoke again and is to be asked where it is
    // (a reopen asks anyway).
    bool follow(bool reopened);
    bool silent() const { return m_silent; }
    // While silent with the port open: one frequency read about once a second, until the radio
    // answers. True when one is due now.
    bool askDue(std::chrono::steady_clock::time_point now);
    // When the next is due (max() while the radio is not silent).
    std::chrono::steady_clock::time_point nextAsk() const;
    // Whether a frequency goes on to the field: one the radio told always, one sent not while
    // the radio is silent.
    bool showsFrequency(bool fromRadio) const { return fromRadio || !m_silent; }

  private:
    RadioLink& m_link;
    const RadioState& m_state;
    RadioDisplay& m_display;
    // Found silent, and has not spoken since.
    bool m_silent = false;
    std::chrono::steady_clock::time_point m_nextAsk{};
};

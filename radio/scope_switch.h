// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "radio/scope_assembler.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

class RadioLink;

// The band scope's data output, on while the scope is shown, and the sweeps it assembles from
// the radio's waveform frames. A radio without a scope gets none of its frames. Owned and called
// by the radio worker.
class ScopeSwitch {
  public:
    explicit ScopeSwitch(RadioLink& link) : m_link(link) {}

    // For the radio at the link's address, off.
    void start();
    void show(bool shown);
    // A waveform frame's data (27 00 ...): a whole sweep of the main receiver once its last
    // frame is in.
    std::optional<ScopeSweep> take(std::span<const std::uint8_t> data);
    // After a reopen, and when the worker ends: the radio's data output off.
    void quieten();

  private:
    void sendDataOutput(bool on);

    RadioLink& m_link;
    std::unique_ptr<ScopeAssembler> m_assembler;
    bool m_on = false;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/scope_switch.h"

#include "radio/radio_link.h"
#include "radio/scope_commands.h"
#include "radio/scope_layouts.h"

void ScopeSwitch::start() {
    const ScopeLayout* layout = ScopeLayoutForAddress(m_link.address());
    m_assembler = layout != nullptr ? std::make_unique<ScopeAssembler>(*layout) : nullptr;
}

void ScopeSwitch::show(bool shown) {
    if (m_assembler == nullptr || shown == m_on)
        return;
    m_assembler->reset();
    sendDataOutput(shown);
}

std::optional<ScopeSweep> ScopeSwitch::take(std::span<const std::uint8_t> data) {
    if (m_assembler == nullptr || !m_on)
        return std::nullopt;
    std::optional<ScopeSweep> sweep = m_assembler->takeFrame(data);
    if (!sweep || sweep->receiver != 0)
        return std::nullopt;
    return sweep;
}

void ScopeSwitch::quieten() {
    if (m_assembler == nullptr)
        return;
    m_assembler->reset();
    if (m_on)
        sendDataOutput(false);
}

void ScopeSwitch::sendDataOutput(bool on) {
    if (on)
        m_link.send(ScopeOnCommand(true));
    m_link.send(ScopeDataOutputCommand(on));
    m_on = on;
}

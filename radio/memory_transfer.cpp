// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/memory_transfer.h"

#include "radio/civ_commands.h"
#include "radio/memory_layouts.h"
#include "radio/radio_link.h"

#include <utility>

namespace {

constexpr std::uint8_t kSettingsMemory = 0x00;
// The radio's own time to answer, and a speed assumed when none is set (a pty in tests).
constexpr std::chrono::milliseconds kRadioTime{500};
constexpr std::uint32_t kAssumedBaud = 9600;
constexpr int kFrameOverhead = 6; // preamble, addresses, end

} // namespace

const MemoryLayout* MemoryTransfer::layout() const {
    return MemoryLayoutForAddress(m_link.address());
}

std::chrono::milliseconds MemoryTransfer::answerBound() const {
    const MemoryLayout* known = layout();
    const int bytes = 2 * (kFrameOverhead + 4 + static_cast<int>(known ? known->recordSize() : 0));
    const std::uint32_t baud = m_link.baud() > 0 ? m_link.baud() : kAssumedBaud;
    return kRadioTime + std::chrono::milliseconds(2 * bytes * 10 * 1000 / static_cast<int>(baud));
}

MemoryReading MemoryTransfer::read(int channel, const Await& await) {
    MemoryReading result;
    result.channel = channel;
    if (layout() == nullptr) {
        result.problem = "the radio's memory layout is not known";
        return result;
    }
    m_asked = channel;
    m_reading.reset();
    m_acknowledged.reset();
    m_link.send(MemoryReadCommand(channel));
    await([this] { return m_reading.has_value() || m_acknowledged.has_value(); }, answerBound());
    m_asked = 0;
    if (m_reading)
        return *std::exchange(m_reading, std::nullopt);
    result.problem = m_acknowledged == false ? "refused by the radio (FA)" : "no answer";
    return result;
}

MemoryWriteOutcome MemoryTransfer::write(int channel, const std::optional<MemoryChannel>& content,
                                         const Await& await) {
    MemoryWriteOutcome outcome;
    outcome.channel = channel;
    const MemoryLayout* known = layout();
    if (known == nullptr) {
        outcome.problem = "the radio's memory layout is not known";
        return outcome;
    }
    m_acknowledged.reset();
    m_link.send(content ? MemoryWriteCommand(*known, channel, *content)
                        : MemoryClearCommand(channel));
    await([this] { return m_acknowledged.has_value(); }, answerBound());
    outcome.accepted = m_acknowledged == true;
    if (!outcome.accepted)
        outcome.problem =
            m_acknowledged == false ? "refused by the radio (FA)" : "not acknowledged";
    m_acknowledged.reset();
    return outcome;
}

bool MemoryTransfer::take(std::uint8_t command, std::uint8_t subCommand,
                          std::span<const std::uint8_t> data) {
    if (command != kCmdSettings || subCommand != kSettingsMemory)
        return false;
    const MemoryLayout* known = layout();
    if (known == nullptr || m_asked == 0)
        return true;
    MemoryReading reading = DecodeMemoryAnswer(*known, data);
    // An answer that names another channel is not the one awaited; one whose number cannot be
    // read is taken for it, and shown unreadable.
    if (reading.channel != 0 && reading.channel != m_asked)
        return true;
    reading.channel = m_asked;
    m_reading = std::move(reading);
    return true;
}

void MemoryTransfer::answered(bool accepted) {
    m_acknowledged = accepted;
}

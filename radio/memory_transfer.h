// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "radio/memory_record.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

class RadioLink;
struct MemoryLayout;

// What came of writing (or clearing) one channel.
struct MemoryWriteOutcome {
    int channel = 0;
    bool accepted = false;
    // "refused by the radio (FA)", "not acknowledged"; empty once accepted.
    std::string problem;
};

// The radio's whole memory channels, one channel a call (1A 00): a read sends the channel's
// request and reads the port until its answer, a refusal or the time the line needs; a write
// sends the record and waits for its acknowledgement. Each is one operation of the radio
// worker, so that what the operator asks meanwhile goes out between two channels. Owned and
// called by the radio worker, on its thread; a radio without a known layout gets no frame.
class MemoryTransfer {
  public:
    // Reads and decodes the port until answered() holds, for up to the bound; true when it did.
    using Await =
        std::function<bool(const std::function<bool()>& answered, std::chrono::milliseconds bound)>;

    explicit MemoryTransfer(RadioLink& link) : m_link(link) {}

    // The layout of the radio at the link's address; null when it is not known.
    const MemoryLayout* layout() const;

    MemoryReading read(int channel, const Await& await);
    // Nothing for content clears the channel.
    MemoryWriteOutcome write(int channel, const std::optional<MemoryChannel>& content,
                             const Await& await);

    // From the decoder, through the worker: a 1A frame of the radio's. True when it was a
    // memory channel's answer (taken here).
    bool take(std::uint8_t command, std::uint8_t subCommand, std::span<const std::uint8_t> data);
    // FB or FA for a 1A frame.
    void answered(bool accepted);

  private:
    // How long the radio is given: the request and the answer at the line's speed, twice over
    // for an echo, and the radio's own time.
    std::chrono::milliseconds answerBound() const;

    RadioLink& m_link;
    int m_asked = 0; // the channel whose answer is awaited, 0 for none
    std::optional<MemoryReading> m_reading;
    std::optional<bool> m_acknowledged;
};
